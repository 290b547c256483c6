/*
 * Shows the eye balance held by UserDataManager as a whole number. RefreshEyeNum reads the balance
 * into target and either jumps shown to it or sets a climbing rate; Update then moves shown
 * towards target frame by frame, and Show writes it to the text. The event listener added in Awake
 * stays until OnDestroy.
 */
#include "game/hud/EyesUi.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIManager.h"

namespace game {

void EyesUi::Awake() {
    eyeNumText = UiParts::Optional<eng::Text>(transform, "Text");
    addBtn = UiParts::OptionalObject(transform, "add");
    if (!eyeNumText || !addBtn) eng::Log::Error("EyesUi on \"%s\": needs \"Text\" and \"add\"", gameObject->name.c_str());
    if (addBtn)
        UIEventListener::Get(addBtn, true)->onClick = [](eng::GameObject*) {
            if (auto* ui = UIManager::Instance()) ui->CreateUI(UIType::ShopPanel);
        };
    EventDispatcher::Instance()->AddEventListener(EventNameList::RefreshEyeNum,
                                                  EventDispatcher::EventHandler::Bind(this, &EyesUi::RefreshEyeNum));
}

void EyesUi::Start() { RefreshEyeNum({}); }

void EyesUi::OnDestroy() {
    EventDispatcher::Instance()->RemoveEventListener(EventNameList::RefreshEyeNum,
                                                     EventDispatcher::EventHandler::Bind(this, &EyesUi::RefreshEyeNum));
}

void EyesUi::RefreshEyeNum(const std::any&) {
    auto* user = UserDataManager::Instance();
    if (!user) return;
    // With 10 shown, a balance of 30 and countUpSeconds 2, rate becomes 10 a second. A refresh
    // during a climb starts a new one from the figure reached, again over the full time.
    target = user->CurEyeNum();
    // A fall (a purchase) is shown at once; only rises climb.
    if (countUpSeconds <= 0 || shown < 0 || static_cast<float>(target) < shown) shown = static_cast<float>(target);
    else rate = (static_cast<float>(target) - shown) / countUpSeconds;
    Show();
}

// Start refreshes again, but shown is then no longer negative, so a climb set up here survives the
// first frame.
void EyesUi::CountFrom(int value) {
    shown = static_cast<float>(value);
    RefreshEyeNum({});
}

void EyesUi::Update() {
    if (shown < 0 || shown >= static_cast<float>(target)) return;
    // The min ends the climb exactly on target when a long frame would overshoot.
    shown = std::min(static_cast<float>(target), shown + rate * eng::Time::deltaTime());
    Show();
}

void EyesUi::Show() {
    if (eyeNumText) eyeNumText->text = std::to_string(static_cast<int>(shown));
}

ENG_REGISTER_COMPONENT(EyesUi, ENG_NO_BASE, ENG_FIELD(EyesUi, countUpSeconds));

}  // namespace game
