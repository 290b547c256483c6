#pragma once
// FluorescentObj: a surface whose hidden marking shows when the right prop is used on it, by
// raising the material float "_BloodAmount" from 0 to 1 (the "reveal" shader).
#include <memory>

#include "engine/base/Object.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Material;
class MeshRenderer;
}  // namespace eng

namespace game {

class LevelBaseControl;

class FluorescentObj : public InteractiveBase {
public:
    static constexpr const char* BLOOD_AMOUNT = "_BloodAmount";
    static constexpr float REVEAL_SECONDS = 2.0f;

    int needPropId = 0;                          // the revealing prop, set in the scene
    eng::Ref<LevelBaseControl> curLevelControl;  // taken at creation
    std::shared_ptr<eng::Material> curMaterial;  // its renderer's own material, taken at creation
    bool isShouldUse = false;                    // the prop is used up, set in the scene
    bool isShow = false;                         // revealed by a tap
    bool isShowStart = false;                    // shown from the start, set in the scene

    // Reveals the marking; always false.
    bool InteractiveLogic() override;

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Ref<eng::MeshRenderer> curRenderer_;  // owns curMaterial's slot; the reveal tween dies with it
};

}  // namespace game
