#pragma once
// StartBgPanel: the full-screen story pages. Types the given language texts one after another
// (a tap completes or advances), fades out after the last, closes and runs the opener's action.
#include <functional>
#include <string>
#include <vector>

#include "game/ui/UIBase.h"

namespace eng {
class CanvasGroup;
class RawImage;
}

namespace game {

class TypeWriterEffect;

class StartBgPanel : public UIBase {
public:
    // Right after CreateUI, before the first frame. endHandler runs once, after the close.
    void SetData(std::vector<std::string> typeKeys, std::function<void()> endHandler);
    void OnClickThis(eng::GameObject* obj);
    // Escape completes or moves on, as a tap does.
    bool OnBackKey() override {
        OnClickThis(nullptr);
        return true;
    }
    void TypeCurStrKey();
    void FadeTween();

    TypeWriterEffect* TypeWrite() const { return typeWrite; }
    // The language keys SetData was given, all of them (the replay log names the story by them).
    const std::vector<std::string>& StoryKeys() const { return storyKeys; }
    bool IsFading() const { return isFading; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::CanvasGroup* canvasGroup = nullptr;  // on the panel's own object
    TypeWriterEffect* typeWrite = nullptr;    // on "desc"
    std::vector<std::string> curTypeKeys;     // texts still to type, first is next
    std::vector<std::string> storyKeys;       // every text of this story, in order
    std::function<void()> endHandler;
    bool isFading = false;                    // the fade and what follows happen once
    // Optional "goOn": the localised "tap to go on" cue, pulsing gently while a text stands
    // complete and waits for the tap; hidden while typing and during the fade.
    eng::GameObject* goOn = nullptr;
    // Optional "picture": the scene behind the text, cropped to fill any screen shape unstretched.
    eng::RawImage* picture = nullptr;
    void CoverPicture();
};

}  // namespace game
