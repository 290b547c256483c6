#include "game/story/TypeWriterEffect.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/serialize/FieldIO.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"

namespace game {

void TypeWriterEffect::Awake() {
    text = GetComponent<eng::Text>();
    if (!text) eng::Log::Error("TypeWriterEffect on \"%s\": no text label on the object", gameObject->name.c_str());
}

void TypeWriterEffect::StartType(const std::string& typeStr) {
    curStr = typeStr;
    if (curTween && curTween->IsActive()) curTween->Kill();
    if (!text) return;
    text->text.clear();

    float speed = typeSpeed;
    if (!(speed > 0) || !std::isfinite(speed)) {
        // A scene without a speed would type forever (or divide by zero): type at a sane pace.
        eng::Log::Error("TypeWriterEffect on \"%s\": typeSpeed %g is not positive; typing at 20 a second",
                        gameObject->name.c_str(), static_cast<double>(typeSpeed));
        speed = 20;
    }
    float duration = static_cast<float>(eng::utf::Utf16Length(typeStr)) / speed;

    // Tags are markup: they appear whole with the characters they wrap, never half-typed.
    curTween = eng::tween::DOText(text, typeStr, duration, true);
    // A constant pace reads as typing; an easing would rush the start of every line.
    curTween->SetEase(eng::Ease::Linear);
    curTween->SetLink(this);
    curTween->OnComplete([this] { StopTypeVoice(); });
    PlayTypeVoice();
}

bool TypeWriterEffect::IsTyping() const { return curTween && curTween->IsActive(); }

void TypeWriterEffect::EndType() {
    if (!IsTyping()) return;
    curTween->Kill();
    if (text) text->text = curStr;
    StopTypeVoice();
}

void TypeWriterEffect::OnDisable() { StopTypeVoice(); }

void TypeWriterEffect::PlayTypeVoice() {
    if (typeVoice.empty()) return;
    if (auto* audio = AudioManager::Instance()) {
        audio->PlayVoice(typeVoice, AudioType::UnVariable, nullptr, true, ClipType::Sound);
        voicePlaying = true;
    }
}

void TypeWriterEffect::StopTypeVoice() {
    if (!voicePlaying) return;
    voicePlaying = false;
    if (auto* audio = AudioManager::Instance()) audio->StopUnVariVoice(typeVoice, nullptr);
}

ENG_REGISTER_COMPONENT(TypeWriterEffect, ENG_NO_BASE, ENG_FIELD(TypeWriterEffect, typeSpeed),
                       ENG_FIELD(TypeWriterEffect, typeVoice));

}  // namespace game
