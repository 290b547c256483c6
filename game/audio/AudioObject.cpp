/*
 * Wraps one engine audio source and adds what the pools need: an owner type, a mute group and a
 * callback at the end of a clip. Awake binds the source, and the accessors then pass through to
 * it. PlayVoice sets the clip, starts it and schedules PlayCallBack by the clip's length.
 * OnDestroy reports to the manager, so the owning pool can drop its entry.
 */
#include "game/audio/AudioObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"
#include "game/data/PlayerPrefsTool.h"

namespace game {

ENG_ENUM_NAMES(AudioType, {"Variable", AudioType::Variable}, {"UnVariable", AudioType::UnVariable})
ENG_ENUM_NAMES(ClipType, {"BGM", ClipType::BGM}, {"Sound", ClipType::Sound})
ENG_REGISTER_COMPONENT(AudioObject, ENG_NO_BASE, ENG_FIELD(AudioObject, _audiotype),
                       ENG_FIELD(AudioObject, _clipType));

void AudioObject::Awake() {
    eng::AudioSource* source = GetComponent<eng::AudioSource>();
    if (!source) {
        eng::Log::Error("AudioObject on \"%s\" has no AudioSource; adding a default one", GetName().c_str());
        source = gameObject->AddComponent<eng::AudioSource>();
    }
    _audioSource = source;
}

void AudioObject::OnDestroy() {
    // At the end of the run the manager may be gone already; then there is nothing to forget.
    if (AudioManager* manager = AudioManager::Instance()) manager->DestroySource(this);
}

void AudioObject::Set_ClipType(ClipType value) {
    // Assigned first, since RefreshMute picks the switch by _clipType.
    _clipType = value;
    RefreshMute();
}

// From here on a missing source is tolerated, as before Awake: getters answer null, false or 0,
// and setters do nothing.
std::shared_ptr<eng::AudioClip> AudioObject::_AudioClip() const {
    return _audioSource ? _audioSource->clip : nullptr;
}
void AudioObject::Set_AudioClip(std::shared_ptr<eng::AudioClip> clip) {
    if (_audioSource) _audioSource->clip = std::move(clip);
}
bool AudioObject::PlayOnAwake() const { return _audioSource && _audioSource->playOnAwake; }
void AudioObject::SetPlayOnAwake(bool value) {
    if (_audioSource) _audioSource->playOnAwake = value;
}
bool AudioObject::Loop() const { return _audioSource && _audioSource->loop; }
void AudioObject::SetLoop(bool value) {
    if (_audioSource) _audioSource->loop = value;
}
float AudioObject::Volume() const { return _audioSource ? _audioSource->volume : 0; }
void AudioObject::SetVolume(float value) {
    if (_audioSource) _audioSource->volume = value;
}
float AudioObject::SpatialBlend() const { return _audioSource ? _audioSource->spatialBlend : 0; }
void AudioObject::SetSpatialBlend(float value) {
    if (_audioSource) _audioSource->spatialBlend = value;
}
bool AudioObject::Mute() const { return _audioSource && _audioSource->mute; }
void AudioObject::SetMute(bool value) {
    if (_audioSource) _audioSource->mute = value;
}
bool AudioObject::IsPlaying() const { return _audioSource && _audioSource->isPlaying(); }

void AudioObject::PlayVoice(std::shared_ptr<eng::AudioClip> audioClip, std::function<void()> endAudioCallBack) {
    // Read before the move below, which leaves audioClip empty. A missing clip gives length 0.
    float length = audioClip ? audioClip->length() : 0;
    Set_AudioClip(std::move(audioClip));
    Play();
    EndAudioCallBack = std::move(endAudioCallBack);
    // One end call per playback: a replay before the end replaces the earlier one.
    if (endInvoke_) CancelInvoke(endInvoke_);
    // The delay counts from this call. A clip of 3 seconds replayed after 1 second loses its call
    // due at 3 and gets one at 4 instead.
    endInvoke_ = Invoke([this] {
        // Cleared before the callback runs. If the callback calls PlayVoice again, that call finds
        // no finished id to cancel, and the new id it stores is not overwritten afterwards.
        endInvoke_ = 0;
        PlayCallBack();
    }, length);
}

void AudioObject::PlayCallBack() {
    if (!EndAudioCallBack) return;
    auto callback = EndAudioCallBack;  // the callback may replace or clear the field
    callback();
}

void AudioObject::_Pause() {
    if (_audioSource) _audioSource->Pause();
}
void AudioObject::Stop() {
    if (_audioSource) _audioSource->Stop();
}
void AudioObject::Play() {
    // Play continues a paused source; a source without a clip has nothing to play.
    if (_audioSource && _audioSource->clip) _audioSource->Play();
}

std::string AudioObject::GetClipName() const {
    auto clip = _AudioClip();
    return clip ? clip->name : std::string();
}

// Copies the stored switch of this clip type into the source's mute flag. Without a manager, a
// Sound source reads IS_CLOSE_MUSIC, the same key IsCloseSound uses. A key not yet stored counts
// as false, so the source is audible.
void AudioObject::RefreshMute() {
    bool closed;
    if (AudioManager* manager = AudioManager::Instance())
        closed = _clipType == ClipType::Sound ? manager->IsCloseSound() : manager->IsCloseBGM();
    else  // same keys as the manager's switches
        closed = PlayerPrefsTool::GetBool(_clipType == ClipType::Sound ? AudioManager::IS_CLOSE_MUSIC
                                                                       : AudioManager::IS_CLOSE_SOUND,
                                          false);
    SetMute(closed);
}

}  // namespace game
