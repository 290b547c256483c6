#pragma once
// InputField: a text box. A press on it selects it and gives it the focus; typed text
// (Input::inputString, UTF-8) is added at the end, Backspace removes the last character,
// Enter (single line) or a press elsewhere ends the edit. The platform starts its text input
// (and on-screen keyboard) while IsAnyFocused() is true; nothing here talks to it.
// characterLimit counts characters (code points; 0 = no limit). The placeholder shows while
// the text is empty. A caret blinks after the text while focused.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace eng {

class Graphic;
class Image;
class Text;

class InputField : public Component,
                   public IPointerDownHandler,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IUpdateSelectedHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    bool multiLine = false;
    bool readOnly = false;
    bool interactable = true;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    float caretBlinkRate = 0.85f;  // blinks per second; 0 keeps it on
    float caretWidth = 2;          // canvas units

    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit, made valid UTF-8); calls onValueChanged on a change.
    void SetText(const std::string& value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    static bool IsAnyFocused();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSelect(const BaseEventData& e) override;
    void OnDeselect(const BaseEventData& e) override;
    void OnUpdateSelected(const BaseEventData& e) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();
    void Append(const std::string& utf8);
    std::string text_;
    bool focused_ = false;
    float blinkStart_ = 0;
    Ref<Image> caret_;
};

}  // namespace eng
