#pragma once
// ArtBoard: a picture frame that takes its painting prop and tells the level.
#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class GameObject;
}

namespace game {

class LevelBaseControl;

class ArtBoard : public InteractiveBase {
public:
    eng::Ref<eng::GameObject> painting;          // the child "painting", found at creation; hidden until hung
    int needGamePropid = 0;                      // the painting prop, set in the scene
    eng::Ref<LevelBaseControl> curLevelControl;  // taken before the first frame

    // Hangs the selected painting and reports the frame's name; false.
    bool InteractiveLogic() override;
    bool IsHavePainting() const;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
