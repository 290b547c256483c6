#pragma once
// AudioSource: plays a clip, in 2D or positioned in 3D against the AudioListener.
// A destroyed or disabled source stops at once. Time follows the game's unscaled clock.
#include <memory>

#include "engine/scene/Component.h"

namespace eng {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float volume = 1;        // 0..1
    float pitch = 1;
    float spatialBlend = 0;  // 0 = 2D, 1 = 3D
    float minDistance = 1, maxDistance = 50;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    bool isPlaying() const;
    float time() const;  // seconds into the clip
    void SetTime(float seconds);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Voice;
    std::unique_ptr<Voice> voice_;
};

// The ears: usually on the main camera. Without one, 3D sources play as 2D.
class AudioListener : public Component {
public:
    float volume = 1;  // master volume
};

}  // namespace eng
