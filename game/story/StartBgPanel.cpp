/*
 * Types a list of story texts in turn over a cropped picture, then fades the whole panel out.
 * SetData must come before Start, which types the first text. Taps and the back key go through
 * OnClickThis, which completes the current text or calls TypeCurStrKey; with no text left that
 * starts FadeTween. From then on isFading blocks further input, and the end of the fade closes the
 * panel and runs endHandler. Update keeps the cue and the picture crop in step with the current
 * state.
 */
#include "game/story/StartBgPanel.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/data/LanguageManager.h"
#include "game/story/StoryText.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/UIEventListener.h"

namespace game {

namespace {
constexpr const char* TAP_TO_GO_ON = "tap_to_go_on";  // language key
constexpr float PULSE_LOW_ALPHA = 0.35f;
constexpr float PULSE_SECONDS = 1.2f;  // one way of the pulse
}  // namespace

void StartBgPanel::Awake() {
    eng::Transform* desc = transform->Find("desc");
    typeWrite = desc ? desc->gameObject->GetComponent<TypeWriterEffect>() : nullptr;
    if (!typeWrite) eng::Log::Error("StartBgPanel: no TypeWriterEffect on \"desc\"");
    UIEventListener::Get(gameObject, false)->onClick = [this](eng::GameObject* obj) { OnClickThis(obj); };
    canvasGroup = GetComponent<eng::CanvasGroup>();
    // The fade needs a group to act on, so one is added when the scene has none.
    if (!canvasGroup) canvasGroup = gameObject->AddComponent<eng::CanvasGroup>();
    if (eng::Transform* pic = transform->Find("picture")) picture = pic->gameObject->GetComponent<eng::RawImage>();
    if (eng::Transform* cue = transform->Find("goOn")) {
        goOn = cue->gameObject;
        if (auto* label = goOn->GetComponent<eng::Text>()) {
            if (auto* lang = LanguageManager::Instance()) label->text = lang->GetLanguageByKey(TAP_TO_GO_ON);
            // A slow breath between full and faint.
            eng::tween::DOFade(label, PULSE_LOW_ALPHA, PULSE_SECONDS)
                ->SetEase(eng::Ease::InOutSine)
                .SetLoops(-1, eng::LoopType::Yoyo)
                .SetLink(this);
        }
        goOn->SetActive(false);
    }
}

void StartBgPanel::Update() {
    // Decided anew each frame, so no other method has to switch the cue; without a typewriter it
    // stays hidden.
    if (goOn) goOn->SetActive(!isFading && typeWrite && !typeWrite->IsTyping());
    // Repeated every frame because the box can change its shape while the panel is open.
    CoverPicture();
}

void StartBgPanel::CoverPicture() {
    eng::RectTransform* rt = picture ? picture->rectTransform() : nullptr;
    // A zero height here, or an empty box below, would end in a division by zero.
    if (!rt || !picture->texture || picture->texture->height <= 0) return;
    eng::Vec2 box = rt->size();
    if (box.x <= 0 || box.y <= 0) return;
    float texAspect = static_cast<float>(picture->texture->width) / static_cast<float>(picture->texture->height);
    float boxAspect = box.x / box.y;
    // The middle of the picture, as much of it as the screen's shape allows.
    if (boxAspect > texAspect) {
        // Box wider than the picture: full width, cut top and bottom. A 4:3 picture in a 16:9 box
        // gives h = 1.333 / 1.778 = 0.75, starting at 0.125.
        float h = texAspect / boxAspect;
        picture->uvRect = eng::Vec4(0, (1 - h) * 0.5f, 1, h);
    } else {
        // Box narrower: full height, cut at the sides. A 16:9 picture in a 4:3 box gives w = 0.75,
        // starting at 0.125.
        float w = boxAspect / texAspect;
        picture->uvRect = eng::Vec4((1 - w) * 0.5f, 0, w, 1);
    }
}

void StartBgPanel::SetData(std::vector<std::string> typeKeys, std::function<void()> endHandler) {
    // Copied before the move below empties typeKeys; curTypeKeys shrinks as texts are typed, while
    // storyKeys stays whole.
    storyKeys = typeKeys;
    curTypeKeys = std::move(typeKeys);
    this->endHandler = std::move(endHandler);
}

void StartBgPanel::Start() { TypeCurStrKey(); }

void StartBgPanel::TypeCurStrKey() {
    // Reached by the tap after the last text is complete, or straight from Start when the list was
    // empty.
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

// Tied to the destruction, not to the fade, so it is raised however the panel ends. After a normal
// fade endHandler has already run by then.
void StartBgPanel::OnDestroy() { EventDispatcher::Instance()->InvokeEvent(EventNameList::EndStoryBgPanel); }

ENG_REGISTER_COMPONENT(StartBgPanel, UIBase);

}  // namespace game
