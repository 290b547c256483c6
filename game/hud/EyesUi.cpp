#include "game/hud/EyesUi.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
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
    if (eyeNumText && user) eyeNumText->text = std::to_string(user->CurEyeNum());
}

ENG_REGISTER_COMPONENT(EyesUi, ENG_NO_BASE);

}  // namespace game
