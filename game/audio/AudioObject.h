#pragma once
// AudioObject: the game's face of one engine AudioSource on a copy of "Prefabs/AudioSource".
// It knows which pool owns it (_audiotype) and which mute switch applies (_clipType).
// PlayVoice schedules its end callback once, after the clip's length, on the component's
// delayed calls (no per-frame polling); destroying the object cancels it.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/audio/AudioType.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace game {

class AudioObject : public eng::Component {
public:
    AudioType _audiotype = AudioType::Variable;
    ClipType _clipType = ClipType::BGM;
    eng::Ref<eng::AudioSource> _audioSource;  // on the same object, found in Awake
    std::function<void()> EndAudioCallBack;    // run once when the clip's length has elapsed

    AudioType _AudioType() const { return _audiotype; }
    void Set_AudioType(AudioType value) { _audiotype = value; }
    ClipType _ClipType() const { return _clipType; }
    void Set_ClipType(ClipType value);  // also refreshes the mute state

    std::shared_ptr<eng::AudioClip> _AudioClip() const;
    void Set_AudioClip(std::shared_ptr<eng::AudioClip> clip);
    bool PlayOnAwake() const;
    void SetPlayOnAwake(bool value);
    bool Loop() const;
    void SetLoop(bool value);
    float Volume() const;
    void SetVolume(float value);
    float SpatialBlend() const;
    void SetSpatialBlend(float value);
    bool Mute() const;
    void SetMute(bool value);
    bool IsPlaying() const;

    // Sets the clip, plays it, keeps the callback and runs it after the clip's length
    // (at once on the next scheduler step for a missing clip).
    void PlayVoice(std::shared_ptr<eng::AudioClip> audioClip, std::function<void()> endAudioCallBack = {});

    void _Pause();
    void Stop();
    void Play();

    std::string GetClipName() const;  // "" without a clip
    // Sound: mute = IsCloseSound; BGM: mute = IsCloseBGM (switches straight from the store
    // when the manager does not exist).
    void RefreshMute();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayCallBack();
    eng::InvokeId endInvoke_ = 0;
};

}  // namespace game
