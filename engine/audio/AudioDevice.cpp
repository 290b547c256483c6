#include "engine/audio/AudioDevice.h"

#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioDeviceBackends.h"
#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
// Never destroyed at exit: components destroyed late must not find it half gone. Shutdown
// closes it when the program wants a clean end.
std::unique_ptr<AudioDevice>& Device() {
    static auto* d = new std::unique_ptr<AudioDevice>();
    return *d;
}

AudioDeviceKind FromEnvironment(AudioDeviceKind asked) {
    if (asked != AudioDeviceKind::Auto) return asked;
    if (const char* v = std::getenv("ROOMLOCK_AUDIO")) {
        if (!std::strcmp(v, "default")) return AudioDeviceKind::Default;
        if (!std::strcmp(v, "loopback")) return AudioDeviceKind::Loopback;
        if (!std::strcmp(v, "none")) return AudioDeviceKind::None;
        Log::Warning("ROOMLOCK_AUDIO='%s' is not one of default, loopback, none; choosing automatically", v);
    }
    // Silence was asked for: render it ourselves, in step with the game clock.
    if (const char* d = std::getenv("ALSOFT_DRIVERS"); d && !std::strcmp(d, "null")) return AudioDeviceKind::Loopback;
    return AudioDeviceKind::Auto;
}

void InstallHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Frame start: the loopback device plays out the time this frame covers, before any
    // source of this frame advances its own clock by the same amount.
    Engine::AddHook(FramePhase::Input, "audio.render", [] {
        if (auto& d = Device()) d->Render(Time::unscaledDeltaTime());
    }, -1000);
    Engine::AddResetHook("audio", [] {
        if (auto& d = Device()) d->StopAll();
    });
    // Closed at exit so OpenAL ends cleanly; whatever is destroyed later finds no device
    // and makes no calls.
    std::atexit([] { AudioDevice::Shutdown(); });
}
}  // namespace

void AudioDevice::Init(const AudioDeviceOptions& options) {
    auto& d = Device();
    if (d) return;
    AudioDeviceOptions o = options;
    if (o.voices < 32) o.voices = 32;
    if (o.sampleRate < 8000 || o.sampleRate > 192000) o.sampleRate = 44100;
    AudioDeviceKind kind = FromEnvironment(o.kind);
    if (kind == AudioDeviceKind::Auto || kind == AudioDeviceKind::Default) {
        d = audio_detail::OpenOpenAl(AudioDeviceKind::Default, o);
        if (!d) kind = AudioDeviceKind::Loopback;
    }
    if (!d && kind == AudioDeviceKind::Loopback) d = audio_detail::OpenOpenAl(AudioDeviceKind::Loopback, o);
    if (!d) d = audio_detail::OpenSilent(o);
    switch (d->kind()) {
        case AudioDeviceKind::Default:
            Log::Info("audio: playing on '%s' (%d Hz, %d voices)", d->name().c_str(), d->sampleRate(), d->voiceCount());
            break;
        case AudioDeviceKind::Loopback:
            Log::Info("audio: silent loopback device, rendered with the game clock (%d Hz, %d voices)", d->sampleRate(),
                      d->voiceCount());
            break;
        default:
            Log::Warning("audio: no audio device could be opened; sound is off, timing still runs");
            break;
    }
    InstallHooks();
}

AudioDevice& AudioDevice::Get() {
    if (!Device()) Init();
    return *Device();
}

bool AudioDevice::IsCreated() { return Device() != nullptr; }

void AudioDevice::Shutdown() {
    if (auto& d = Device()) {
        d->StopAll();
        d.reset();
    }
}

}  // namespace eng
