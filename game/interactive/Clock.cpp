/*
 * Handles the clock in two stages: a tap with the right prop fits the hand, then the button
 * confirms the time through OnClickClockBtn. The hand object's own active flag is the only record
 * that it has been fitted, and both stages read it. Awake finds the hand and Start takes the level
 * controller, which either stage looks up again if it is still null.
 */
#include "game/interactive/Clock.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/data/DialogDataConst.h"
#include "game/interactive/HourPoint.h"
#include "game/interactive/MechSupport.h"
#include "game/level/LevelBaseControl.h"

namespace game {

void Clock::Awake() {
    eng::Transform* hand = transform->Find("hourPoint");
    hourPoint = hand ? hand->gameObject->GetComponent<HourPoint>() : nullptr;
    if (!hourPoint)
        eng::Log::Error("%s: no HourPoint on a child \"hourPoint\"; the clock cannot be set", mech::Who(*this).c_str());
}

void Clock::Start() {
    levelControl = mech::CurLevel();
    mech::CheckPropId(*this, "needPropId", needPropId);
}

bool Clock::InteractiveLogic() {
    if (!levelControl) levelControl = mech::CurLevel();
    HourPoint* hand = hourPoint.Get();
    LevelBaseControl* level = levelControl.Get();
    if (!hand || !level) return false;
    // Both tests come before UseCurProp, so a wrong prop or a hand already fitted costs the player
    // nothing.
    if (hand->gameObject->IsActiveSelf() || !level->IsSelectProp(needPropId)) return false;
    level->UseCurProp();
    hand->gameObject->SetActive(true);
    return true;
}

void Clock::OnClickClockBtn() {
    // Once confirmed, the result stays: later presses neither test the hand again nor show the
    // dialog.
    if (isFinish) return;
    HourPoint* hand = hourPoint.Get();
    // A hand not yet fitted shows no time at all.
    isFinish = hand && hand->gameObject->IsActiveSelf() && hand->CheckIsTrue();
    if (isFinish) return;
    if (!levelControl) levelControl = mech::CurLevel();
    if (LevelBaseControl* level = levelControl.Get()) level->ShowDialog(DialogDataConst::nothing_happened);
}

ENG_REGISTER_COMPONENT(Clock, InteractiveBase, ENG_FIELD(Clock, isFinish), ENG_FIELD(Clock, needPropId));

}  // namespace game
