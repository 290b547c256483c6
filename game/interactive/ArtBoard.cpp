/*
 * Lets the player hang a painting: with the needed prop selected, a click uses it up, turns on the
 * painting child and reports to the level. Whether the board is filled is kept only in that
 * child's active flag.
 */
#include "game/interactive/ArtBoard.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/data/GamePropDatamanager.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

void ArtBoard::Awake() {
    eng::Transform* child = transform->Find("painting");
    painting = child ? child->gameObject : nullptr;
    if (!painting) eng::Log::Error("ArtBoard %s: no \"painting\" child", transform->GetPath().c_str());
}

void ArtBoard::Start() {
    auto* manager = LevelManager::Instance();
    curLevelControl = manager ? manager->GetCurLevelControl() : nullptr;
    auto* props = GamePropDatamanager::Instance();
    if (props && !props->GetDataById(needGamePropid))
        eng::Log::Error("ArtBoard %s: painting prop %d is not in the prop table", transform->GetPath().c_str(),
                        needGamePropid);
}

bool ArtBoard::IsHavePainting() const { return painting && painting->IsActiveSelf(); }

bool ArtBoard::InteractiveLogic() {
    // Looked up again in case Start found no level controller.
    if (!curLevelControl) {
        auto* manager = LevelManager::Instance();
        curLevelControl = manager ? manager->GetCurLevelControl() : nullptr;
    }
    LevelBaseControl* level = curLevelControl.Get();
    if (!level || !level->IsSelectProp(needGamePropid)) return false;
    // A frame that cannot show the painting, or shows it already, must not eat the prop.
    if (!painting || IsHavePainting()) return false;
    // The selected prop was just confirmed as the needed one, so removing the current prop takes
    // the right one.
    level->UseCurProp();
    painting->SetActive(true);
    // Comes last, so level logic that asks IsHavePainting already finds the painting up.
    InteractiveBase::CallToLevel();
    return false;
}

ENG_REGISTER_COMPONENT(ArtBoard, InteractiveBase, ENG_FIELD(ArtBoard, needGamePropid));

}  // namespace game
