#include "game/story/TypeWriterEffectOld.h"

#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace game {

void TypeWriterEffectOld::Awake() {
    myText = GetComponent<eng::Text>();
    if (!myText) eng::Log::Error("TypeWriterEffectOld on \"%s\": no text label on the object", gameObject->name.c_str());
    latTime = eng::Time::unscaledTime();
}

void TypeWriterEffectOld::StartEffect(const std::string& strMessage) {
    currentPos = 0;
    timer = 0;
    words = strMessage;
    if (myText) myText->text.clear();
    isActive = true;
}

void TypeWriterEffectOld::Update() { OnStartWriter(); }

void TypeWriterEffectOld::OnStartWriter() {
    if (!isActive) return;
    float now = eng::Time::unscaledTime();
    timer += now - latTime;
    latTime = now;
    // Frame times add up with float error: three 60 fps frames make 0.05 s, not 0.04999.
    constexpr float CLOCK_SLACK = 1e-4f;
    if (timer + CLOCK_SLACK < charsPerSecond) return;
    // Reset, not reduced: at most one character a frame, so slow frames type slower.
    timer = 0;
    currentPos += 1;
    // Counted in UTF-16 units, as the strings of the tables are.
    if (myText) myText->text = eng::utf::Utf16Substring(words, 0, static_cast<size_t>(currentPos));
    if (static_cast<size_t>(currentPos) >= eng::utf::Utf16Length(words)) OnFinish();
}

void TypeWriterEffectOld::OnFinish() {
    timer = 0;
    isActive = false;
    currentPos = 0;
    if (myText) myText->text = words;
}

ENG_REGISTER_COMPONENT(TypeWriterEffectOld, ENG_NO_BASE, ENG_FIELD(TypeWriterEffectOld, charsPerSecond));

}  // namespace game
