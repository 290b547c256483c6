#pragma once
// TypeWriterEffect: types a string into the text label of its own object, character by
// character, at typeSpeed characters a second. Rich-text tags are never shown half-typed.
// Callers follow one pattern on a tap: if IsTyping() then EndType(), else move on.
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace eng {
class Text;
class Tween;
}  // namespace eng

namespace game {

class TypeWriterEffect : public eng::Component {
public:
    std::shared_ptr<eng::Tween> curTween;  // the reveal in progress, or the last one started
    eng::Text* text = nullptr;             // on this object, found at creation
    float typeSpeed = 20;                  // characters per second; set in the scene, must be > 0
    std::string curStr;                    // the whole string of the current or last reveal
    std::string typeVoice = "daziji";      // looping key clatter while typing; empty for silence

    // Starts from an empty label; a reveal in progress is dropped (not completed). The
    // duration counts UTF-16 code units of typeStr, markup and leading spaces included.
    void StartType(const std::string& typeStr);
    bool IsTyping() const;
    // While typing: stops and shows the whole string. Idle: nothing.
    void EndType();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void PlayTypeVoice();
    void StopTypeVoice();
    bool voicePlaying = false;
};

}  // namespace game
