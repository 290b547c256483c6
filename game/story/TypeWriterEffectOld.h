#pragma once
// TypeWriterEffectOld: the older typewriter that adds at most one character a frame once
// charsPerSecond seconds of real time have gathered. Nothing in the game starts it; scenes may
// still carry it.
#include <string>

#include "engine/scene/Component.h"

namespace eng {
class Text;
}

namespace game {

class TypeWriterEffectOld : public eng::Component {
public:
    float charsPerSecond = 0.05f;  // despite the name: seconds between two characters
    std::string words;             // the whole text being revealed
    bool isActive = false;
    float timer = 0;               // seconds gathered since the last character
    eng::Text* myText = nullptr;   // on this object
    int currentPos = 0;            // characters shown so far
    float latTime = 0;             // unscaled clock at the last measured frame (seconds)

    void StartEffect(const std::string& strMessage);
    void OnFinish();
    bool IsFinishTypeWrite() const { return !isActive; }
    void OnStartWriter();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
