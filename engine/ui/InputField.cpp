/*
 * Holds the text of an editable field and keeps its label, placeholder and caret in step with it.
 * Typed characters are filtered by Append and, like Backspace, end in SetText, which applies the
 * limits and reports changes. Selection and clicks start the focus; deselection, Enter or
 * disabling the field ends it. Refresh copies the state to the child objects, while LateUpdate
 * places and blinks the caret once the label's layout can be read. All fields share one count of
 * focused fields.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/base/Utf.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

ENG_REGISTER_COMPONENT(InputField, ENG_NO_BASE, ENG_FIELD(InputField, textComponent), ENG_FIELD(InputField, placeholder),
                       ENG_FIELD(InputField, characterLimit), ENG_FIELD(InputField, multiLine),
                       ENG_FIELD(InputField, readOnly), ENG_FIELD(InputField, interactable),
                       ENG_FIELD(InputField, caretColor), ENG_FIELD(InputField, caretBlinkRate),
                       ENG_FIELD(InputField, caretWidth));

namespace {
// Must equal the number of fields with focused_ set, so whatever flips that flag also changes this
// count, including the disable and destroy paths.
int gFocused = 0;
}

bool InputField::IsAnyFocused() { return gFocused > 0; }

void InputField::SetText(const std::string& value) {
    std::string v = utf::Sanitize(value);
    // Line breaks go before the limit is applied, so they don't use it up: with a limit of 3,
    // "a\nbcd" becomes "abc". Erasing single bytes is fine here because neither value occurs
    // inside a multi-byte UTF-8 character.
    if (!multiLine) std::erase_if(v, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit > 0 && utf::Length(v) > static_cast<size_t>(characterLimit)) v = utf::Prefix(v, characterLimit);
    // An unchanged value stops here, so a listener that sets the same text again from
    // onValueChanged does not loop.
    if (v == text_) return;
    text_ = std::move(v);
    Refresh();
    if (onValueChanged) onValueChanged(text_);
}

void InputField::Append(const std::string& utf8) {
    std::string add;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = utf::DecodeNext(utf8, i);
        if (cp == '\r') cp = '\n';
        if (cp == '\n' && !multiLine) continue;
        if ((cp < 0x20 && cp != '\n') || cp == 0x7F) continue;  // control characters never enter the text
        // Counts what this call has already collected as well: with a limit of 5 and 3 characters
        // present, typing "abc" adds only "ab".
        if (characterLimit > 0 && utf::Length(text_) + utf::Length(add) >= static_cast<size_t>(characterLimit)) break;
        utf::Append(add, cp);
    }
    // One SetText for the whole batch, so listeners hear of it once and not per character.
    if (!add.empty()) SetText(text_ + add);
}

void InputField::ActivateInputField() {
    // The focused_ test lets a press both select and click the field while the focus is counted
    // once.
    if (focused_ || !interactable || readOnly || !IsActiveAndEnabled()) return;
    focused_ = true;
    gFocused++;
    blinkStart_ = Time::realtimeSinceStartup();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callback, so a listener that deactivates the field again returns at once
    // and onEndEdit is not repeated.
    focused_ = false;
    gFocused--;
    Refresh();
    if (onEndEdit) onEndEdit(text_);
}

void InputField::OnPointerDown(const PointerEventData&) {}
void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect(const BaseEventData&) { ActivateInputField(); }

void InputField::OnDeselect(const BaseEventData&) { DeactivateInputField(); }

void InputField::OnUpdateSelected(const BaseEventData&) {
    if (!focused_) return;
    if (Input::GetKeyDown(Key::Backspace)) {
        // Works on a copy because SetText compares against text_; shortening text_ directly would
        // look like no change and skip the refresh and callback.
        std::string t = text_;
        if (utf::PopBack(t)) SetText(t);
        blinkStart_ = Time::realtimeSinceStartup();
    }
    const std::string& typed = Input::inputString();
    if (!typed.empty()) {
        Append(typed);
        blinkStart_ = Time::realtimeSinceStartup();
    }
    if (Input::GetKeyDown(Key::Enter) && !multiLine) {
        // Ends the edit and lets go of the selection, as a press elsewhere would.
        if (EventSystem::currentSelectedGameObject() == gameObject) EventSystem::SetSelectedGameObject(nullptr);
        // Does nothing if clearing the selection has already ended the edit through OnDeselect; it
        // is needed when the field was focused without being selected.
        DeactivateInputField();
    }
}

void InputField::Awake() {
    // Takes the label's initial text directly, so onValueChanged is not called for it.
    if (textComponent) text_ = textComponent->text;
    // The caret: a thin image over the text, made once.
    GameObject* caretObj = nullptr;
    if (Transform* t = transform->Find("Caret")) caretObj = t->gameObject;
    if (!caretObj) caretObj = GameObject::Create("Caret", transform);
    auto* rt = RectTransform::Of(caretObj);
    rt->anchorMin = rt->anchorMax = Vec2(0.5f);
    rt->pivot = Vec2(0, 0);
    auto* img = caretObj->GetComponent<Image>();
    if (!img) img = caretObj->AddComponent<Image>();
    // Keeps the caret from catching presses meant for the field beneath it.
    img->raycastTarget = false;
    img->color = caretColor;
    caret_ = img;
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) t->text = text_;
    // The focus alone hides the placeholder, even while the text is still empty.
    if (Graphic* p = placeholder.Get()) p->gameObject->SetActive(text_.empty() && !focused_);
    if (Image* c = caret_.Get()) c->gameObject->SetActive(focused_);
}

void InputField::LateUpdate() {
    Image* c = caret_.Get();
    Text* t = textComponent.Get();
    if (!focused_ || !c || !t) return;
    // Keep the caret after the last character of the label.
    auto* caretRt = c->rectTransform();
    auto* textRt = t->rectTransform();
    if (!caretRt || !textRt) return;
    const TextLayoutResult& r = t->layout();
    Rect box = textRt->rect();
    // caretPos is measured from the label box's minimum corner. Going through world space puts it
    // in the field's own space, even when the label is offset or scaled within the field.
    Vec3 world = t->transform->TransformPoint(Vec3(box.min() + r.caretPos, 0));
    Vec3 local = transform->InverseTransformPoint(world);
    Rect own = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->rect() : Rect{};
    caretRt->anchorMin = caretRt->anchorMax = Vec2(0.5f);
    caretRt->anchoredPosition = Vec2(local) - own.center();  // anchored at the field's centre
    caretRt->sizeDelta = Vec2(caretWidth, r.caretHeight > 0 ? r.caretHeight : static_cast<float>(t->fontSize));
    Color col = caretColor;
    if (caretBlinkRate > 0) {
        // The caret shows for the first half of each cycle, so resetting blinkStart_ on input
        // keeps it visible while typing. At 0.85 blinks per second, 0.5 s gives phase 0.425
        // (shown) and 1 s gives 0.85 (hidden).
        float phase = std::fmod((Time::realtimeSinceStartup() - blinkStart_) * caretBlinkRate, 1.0f);
        col.a = phase < 0.5f ? caretColor.a : 0;
    }
    c->color = col;
}

void InputField::OnDisable() {
    if (focused_) {
        focused_ = false;
        gFocused--;
        if (onEndEdit) onEndEdit(text_);
    }
    if (Image* c = caret_.Get()) c->gameObject->SetActive(false);
}

// Only keeps the shared count right; unlike OnDisable it does not call onEndEdit.
void InputField::OnDestroy() {
    if (focused_) {
        focused_ = false;
        gFocused--;
    }
}

}  // namespace eng
