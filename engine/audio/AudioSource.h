#pragma once
// AudioSource: plays a clip, in 2D or positioned in 3D against the AudioListener.
// A destroyed or disabled source stops at once. Time follows the game's unscaled clock.
//
// Each source keeps its own playback clock on the game's unscaled time (advanced in
// LateUpdate, not counting the frame a sound starts in), so isPlaying and time read the same
// on every device, silent or not; the device's voice only follows it. Main thread only.
//
// - Play: starts the clip from the start (or from SetTime's point) — restarting it when it
//   already plays; a paused source continues where it was instead. Refused (logged) while the
//   source is disabled or its object inactive.
// - PlayOneShot: an extra sound on top of whatever plays; not looped, not affected by `clip`.
// - Pause / UnPause / Stop act on the clip and the one-shots; Stop rewinds to 0.
// - Assigning a different `clip` stops the one that plays.
// - playOnAwake plays each time the source becomes enabled.
// - Mix: gain = volume × listener volume, 0 when muted, attenuated and panned by distance and
//   direction from the listener as much as spatialBlend says (0 = 2D, 1 = fully 3D).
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
    float minDistance = 1, maxDistance = 50;  // metres: full volume within min, no quieter beyond max
    float reverbSend = 0;    // 0..1 into the room's reverb (AudioDevice::SetReverb); 0 = dry

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    bool isPlaying() const;
    float time() const;  // seconds into the clip
    void SetTime(float seconds);

    // The mix of the last frame (for tests and debugging): linear gain and pan -1..1.
    float currentGain() const;
    float currentPan() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    friend struct AudioSourceMixer;  // the per-frame clock and mix (AudioSource.cpp)
    struct Voice;
    std::unique_ptr<Voice> voice_;
};

// The ears: usually on the main camera. Without one, 3D sources play as 2D.
class AudioListener : public Component {
public:
    float volume = 1;  // master volume

    // The listener sources mix against: the first enabled one, or null.
    static AudioListener* Active();
    // The active listener's volume, 1 without one.
    static float MasterVolume();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
