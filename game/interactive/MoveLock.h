#pragma once
// MoveLock: tiles on a row of slots; pick one up, tap another to swap; solved when every tile
// stands in its own slot.
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class Transform;
class Tween;
}

namespace game {

class MoveLockKey;

class MoveLock : public eng::Component {
public:
    std::vector<eng::Ref<eng::Transform>> curAllPoses;  // the slots, by index
    eng::Ref<MoveLockKey> curSelectKey;
    std::shared_ptr<eng::Tween> changeTween;
    std::vector<eng::Ref<MoveLockKey>> curAllMoveLockKeys;  // active tiles below, depth first
    std::vector<int> correctIndex;  // per tile, the slot it must stand in
    bool isCorrect = false;

    void SelectKey(MoveLockKey* moveLockKey);
    // Swaps the picked-up tile with moveLockKey.
    void ChangeKey(MoveLockKey* moveLockKey);
    bool IsPlayingTween() const;

protected:
    void Awake() override;

private:
    void CheckCorrect();
    eng::Transform* Slot(int index) const;
    bool contentBroken_ = false;
};

}  // namespace game
