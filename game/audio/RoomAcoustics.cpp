/*
 * Hands a scene's reverb preset to the audio device and starts its ambience loop. Start records
 * the component in one process-wide reference before it applies the preset, and OnDestroy clears
 * that reference and the reverb only while it still points to the same component.
 */
#include "game/audio/RoomAcoustics.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Reverb.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"

namespace game {

namespace {
eng::Ref<RoomAcoustics>& CurrentRef() {
    static auto* r = new eng::Ref<RoomAcoustics>();  // outlives components destroyed at exit
    return *r;
}
}  // namespace

RoomAcoustics* RoomAcoustics::Current() { return CurrentRef().Get(); }

bool RoomAcoustics::ApplyReverb() const {
    eng::ReverbSettings room;
    bool dry = true;
    if (!eng::FindReverbPreset(reverb, room, dry)) {
        eng::Log::Error("RoomAcoustics on \"%s\": no reverb preset \"%s\"; the room stays dry", GetName().c_str(), reverb.c_str());
        // Clears the reverb an earlier room may have left on the device.
        eng::AudioDevice::Get().SetReverb(nullptr);
        return false;
    }
    eng::AudioDevice::Get().SetReverb(dry ? nullptr : &room);
    return true;
}

void RoomAcoustics::Start() {
    CurrentRef() = this;
    ApplyReverb();
    if (ambience.empty()) return;
    if (AudioManager* audio = AudioManager::Instance())
        bed_ = audio->PlayVoice(ambience, AudioType::UnVariable, gameObject, true, ClipType::Sound);
}

void RoomAcoustics::OnDestroy() {
    // A newer room may have started before this one goes, and its reverb must stay.
    if (CurrentRef().Get() != this) return;
    CurrentRef().Reset();
    // At exit the device may not exist any more.
    if (eng::AudioDevice::IsCreated()) eng::AudioDevice::Get().SetReverb(nullptr);
}

}  // namespace game

using game::RoomAcoustics;
ENG_REGISTER_COMPONENT(RoomAcoustics, ENG_NO_BASE, ENG_FIELD(RoomAcoustics, reverb), ENG_FIELD(RoomAcoustics, ambience));
