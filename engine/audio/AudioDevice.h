#pragma once
// The audio device: a pool of hardware voices and the output they mix into.
//
// Which device: the system's default output when there is one; otherwise, and whenever
// ALSOFT_DRIVERS=null asks for silence (tests), a silent loopback device that renders the
// elapsed frame's samples on demand, so sound keeps the game clock's timing exactly. If even
// that cannot be opened, a device with no output; callers never need to care. The choice is
// logged once. Created on first use or by Init; main thread only.
//
// Room reverb (SetReverb) is one EFX effect slot that every voice with a send feeds.
//
// Voices are found again by handle; a handle goes stale when its voice is stopped or stolen
// (when every voice is busy, the oldest non-looping one is taken). Sources keep their own
// clock on the game's time, so a stale handle only means silence.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioClip;
struct ReverbSettings;

enum class AudioDeviceKind {
    Auto,      // the default output, else loopback, else none
    Default,   // the system's output (falls back like Auto)
    Loopback,  // silent, rendered on demand from the frame hook
    None,      // no output at all
};

struct AudioDeviceOptions {
    AudioDeviceKind kind = AudioDeviceKind::Auto;  // ROOMLOCK_AUDIO=default|loopback|none overrides Auto
    int sampleRate = 44100;                        // Hz, output mix
    int voices = 128;                              // hardware voices for clips (at least 32)
};

struct VoiceHandle {
    int index = -1;
    uint32_t generation = 0;
    explicit operator bool() const { return index >= 0; }
};

// What a voice sounds like this frame.
struct VoiceMix {
    float gain = 1;   // linear, >= 0
    float pan = 0;    // -1 left .. 1 right (mono clips; stereo plays as is)
    float pitch = 1;  // playback rate
    float send = 0;   // 0..1 into the room's reverb (0: dry, as the interface and music are)
    bool loop = false;
    bool operator==(const VoiceMix&) const = default;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // The device, created on first use with the default options.
    static AudioDevice& Get();
    // Creates the device with these options unless it exists already.
    static void Init(const AudioDeviceOptions& options = {});
    // Closes the device (program end); the next Get opens a new one.
    static void Shutdown();
    static bool IsCreated();

    virtual AudioDeviceKind kind() const = 0;
    virtual const std::string& name() const = 0;
    virtual int sampleRate() const = 0;
    virtual int voiceCount() const = 0;  // voices for clips
    virtual int voicesInUse() const = 0;

    // Starts a clip `offset` seconds in; an empty handle when there is no output.
    virtual VoiceHandle Start(const std::shared_ptr<AudioClip>& clip, double offset, const VoiceMix& mix) = 0;
    virtual bool IsValid(VoiceHandle v) const = 0;
    virtual void SetMix(VoiceHandle v, const VoiceMix& mix) = 0;
    virtual void Pause(VoiceHandle v) = 0;
    virtual void Resume(VoiceHandle v) = 0;
    virtual void Seek(VoiceHandle v, double seconds) = 0;
    virtual void Stop(VoiceHandle v) = 0;

    // Streamed sound (video sound tracks): interleaved 16-bit samples queued as they are
    // decoded. Streams are never stolen.
    virtual VoiceHandle OpenStream(int channels, int sampleRate) = 0;
    virtual void QueueStream(VoiceHandle v, const int16_t* samples, size_t frames) = 0;
    virtual double StreamQueuedSeconds(VoiceHandle v) const = 0;  // queued and not yet played

    // The room every voice with a send plays in; null for none (dry). Quietly nothing where
    // the device has no EFX (reverbAvailable false).
    virtual void SetReverb(const ReverbSettings* room) = 0;
    virtual bool reverbAvailable() const = 0;

    // Stops every voice and stream (world reset).
    virtual void StopAll() = 0;

    // Loopback: renders `seconds` of output (the frame hook calls it with the frame's time).
    virtual void Render(double seconds) = 0;
    // Loopback: the peak of each output channel over the last rendered block, 0..1.
    virtual float OutputPeak(int channel) const = 0;
};

}  // namespace eng
