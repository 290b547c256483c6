#include "game/story/StartBgPanel.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventDispatcher.h"
#include "game/data/LanguageManager.h"
#include "game/story/StoryText.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/UIEventListener.h"

namespace game {

void StartBgPanel::Awake() {
    eng::Transform* desc = transform->Find("desc");
    typeWrite = desc ? desc->gameObject->GetComponent<TypeWriterEffect>() : nullptr;
    if (!typeWrite) eng::Log::Error("StartBgPanel: no TypeWriterEffect on \"desc\"");
    UIEventListener::Get(gameObject, false)->onClick = [this](eng::GameObject* obj) { OnClickThis(obj); };
    canvasGroup = GetComponent<eng::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject->AddComponent<eng::CanvasGroup>();
}

void StartBgPanel::SetData(std::vector<std::string> typeKeys, std::function<void()> endHandler) {
    storyKeys = typeKeys;
    curTypeKeys = std::move(typeKeys);
    this->endHandler = std::move(endHandler);
}

void StartBgPanel::Start() { TypeCurStrKey(); }

void StartBgPanel::TypeCurStrKey() {
    if (curTypeKeys.empty()) {
        FadeTween();
        return;
    }
    std::string text;
    if (auto* lang = LanguageManager::Instance()) text = lang->GetLanguageByKey(curTypeKeys.front());
    curTypeKeys.erase(curTypeKeys.begin());
    if (typeWrite) typeWrite->StartType(StoryText::Indent(text));
}

void StartBgPanel::OnClickThis(eng::GameObject*) {
    if (isFading) return;
    if (typeWrite && typeWrite->IsTyping()) typeWrite->EndType();
    else TypeCurStrKey();
}

void StartBgPanel::FadeTween() {
    if (isFading) return;
    isFading = true;
    auto fade = eng::tween::DOFade(canvasGroup, 0.0f, 1.0f);
    fade->SetLink(this);
    fade->OnComplete([this] {
        // Closing destroys this panel at the end of the frame; the handler is taken first so
        // it runs once, after the close, whatever it opens.
        std::function<void()> handler = std::move(endHandler);
        endHandler = nullptr;
        CloseThis(nullptr);
        if (handler) handler();
    });
}

void StartBgPanel::OnDestroy() { EventDispatcher::Instance()->InvokeEvent(EventNameList::EndStoryBgPanel); }

ENG_REGISTER_COMPONENT(StartBgPanel, UIBase);

}  // namespace game
