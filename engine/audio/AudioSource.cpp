/*
 * Plays clips for AudioSource components and keeps each sound's position on the game clock,
 * whatever the device does. Play and PlayOneShot hand a channel to the mixer, which computes gain
 * and pan, starts a device voice and puts the source in a shared list. A hook in the Input phase
 * then advances the listed sources and drops those with nothing left to play, while LateUpdate
 * pushes fresh gain, pan and pitch to the voices still held. The list holds raw pointers, so a
 * source must be taken off it before it dies.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"

namespace eng {

ENG_REGISTER_COMPONENT(AudioSource, ENG_NO_BASE, ENG_FIELD(AudioSource, clip), ENG_FIELD(AudioSource, loop),
                       ENG_FIELD(AudioSource, mute), ENG_FIELD(AudioSource, playOnAwake), ENG_FIELD(AudioSource, volume),
                       ENG_FIELD(AudioSource, pitch), ENG_FIELD(AudioSource, spatialBlend),
                       ENG_FIELD(AudioSource, minDistance), ENG_FIELD(AudioSource, maxDistance),
                       ENG_FIELD(AudioSource, reverbSend));

namespace audio_detail {
// One sound of a source: its clip, where it is, and the device voice that plays it (if any).
struct Channel {
    // Kept after the channel stops; read it as current only while active is true.
    std::shared_ptr<AudioClip> clip;
    double position = 0;  // seconds into the clip
    float volumeScale = 1;
    bool active = false;  // playing or paused
    bool paused = false;
    // May be empty: the channel then still advances and ends on time, it is just not heard.
    VoiceHandle hw;
};
}  // namespace audio_detail
using audio_detail::Channel;

struct AudioSource::Voice {
    Channel main;
    std::vector<Channel> shots;  // PlayOneShot sounds
    double pendingStart = 0;     // SetTime while stopped: where the next Play starts
    float gain = 0, pan = 0;     // the last mix
    bool listed = false;         // in the clock's list
};

// The sources' clock and mix. Every playing source advances on the game's unscaled clock at
// the start of each frame, right after the loopback device has rendered the same stretch of
// time, so a sound started during a frame counts from the next one, exactly as it is heard.
struct AudioSourceMixer {
    using Voice = AudioSource::Voice;

    // Raw pointers, not owned; OnDestroy and the destructor both unlist, and the listed flag makes
    // the second call harmless.
    static std::vector<AudioSource*>& Playing() {
        static auto* v = new std::vector<AudioSource*>();  // outlives sources destroyed at exit
        return *v;
    }
    static void Install() {
        static bool installed = false;
        if (installed) return;
        installed = true;
        Engine::AddHook(FramePhase::Input, "audio.clock", [] { Tick(Time::unscaledDeltaTime()); }, -999);
    }
    static void List(AudioSource& s) {
        if (s.voice_->listed) return;
        s.voice_->listed = true;
        Playing().push_back(&s);
    }
    static void Unlist(AudioSource& s) {
        if (!s.voice_->listed) return;
        s.voice_->listed = false;
        std::erase(Playing(), &s);
    }

    // Answers whether the channel still plays (or waits paused).
    static bool Advance(const AudioSource& s, Channel& c, double dt, bool looped) {
        if (!c.active) return false;
        if (c.paused) return true;
        double len = c.clip->length();
        // A negative pitch counts as 0 here, so the position holds still instead of running
        // backwards.
        c.position += dt * std::max(0.0f, s.pitch);
        // Wraps and keeps the overshoot: in a 2 s clip, 1.9 s plus a 0.2 s step gives 0.1 s. A
        // zero-length clip skips this, so fmod never divides by 0, and ends below even when
        // looped.
        if (looped && len > 0) {
            c.position = std::fmod(c.position, len);
            return true;
        }
        // The small tolerance lets a position that rounding left just short of the end finish now,
        // not a frame later.
        if (c.position < len - 1e-6) return true;
        StopChannel(c);
        return false;
    }

    static void Tick(double dt) {
        auto& list = Playing();
        for (size_t i = 0; i < list.size();) {
            AudioSource& s = *list[i];
            Voice& v = *s.voice_;
            if (v.main.active && v.main.clip != s.clip) StopChannel(v.main);  // the clip was swapped
            bool any = Advance(s, v.main, dt, s.loop);
            // The |= evaluates Advance for every shot; a short-circuiting || would freeze the
            // later ones once any was true.
            for (auto& shot : v.shots) any |= Advance(s, shot, dt, false);
            std::erase_if(v.shots, [](const Channel& c) { return !c.active; });
            if (any) {
                // Moves on only when nothing was erased, as erasing shifts the next source into
                // slot i. Paused channels count as alive, so a paused source stays listed.
                i++;
            } else {
                v.listed = false;
                list.erase(list.begin() + static_cast<ptrdiff_t>(i));
            }
        }
    }

    static void UpdateMix(AudioSource& s) {
        Voice& v = *s.voice_;
        AudioListener* listener = AudioListener::Active();
        float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
        float attenuation = 1, pan = 0;
        if (listener && blend > 0) {
            Transform* ears = listener->transform;
            // Undoing the listener's rotation turns the world offset into its own axes, so x is
            // the sideways part that pan needs.
            Vec3 rel = glm::inverse(ears->rotation()) * (s.transform->position() - ears->position());
            float d = glm::length(rel);
            // The floor keeps the division below away from 0, and maxD is raised to at least minD
            // because std::clamp needs ordered bounds.
            float minD = std::max(s.minDistance, 0.01f);
            float maxD = std::max(s.maxDistance, minD);
            // With a range of 1 to 50, a source at 4 gets 0.25 and one at 200 gets 0.02, the same
            // as at 50.
            attenuation = minD / std::clamp(d, minD, maxD);  // inverse distance, held beyond maxDistance
            if (d > 1e-4f) pan = rel.x / d;
        }
        float master = listener ? std::max(0.0f, listener->volume) : 1.0f;
        // Blend fades between no attenuation and the full amount: volume 0.5, master 1,
        // attenuation 0.25 and blend 0.5 give 0.5 * 0.625 = 0.3125.
        v.gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * master * (1 + (attenuation - 1) * blend);
        v.pan = pan * blend;
    }

    static VoiceMix MixFor(const AudioSource& s, const Channel& c, bool looped) {
        return VoiceMix{.gain = s.voice_->gain * c.volumeScale,
                        .pan = s.voice_->pan,
                        .pitch = s.pitch,
                        .send = std::clamp(s.reverbSend, 0.0f, 1.0f),
                        .loop = looped};
    }

    static void Start(AudioSource& s, Channel& c, const std::shared_ptr<AudioClip>& what, double offset, bool looped) {
        // Must come first: MixFor reads the stored gain and pan, which would otherwise be stale
        // for the voice's first moments.
        UpdateMix(s);
        c.clip = what;
        c.position = std::clamp(offset, 0.0, static_cast<double>(what->length()));
        c.active = true;
        c.paused = false;
        c.hw = AudioDevice::Get().Start(what, c.position, MixFor(s, c, looped));
        List(s);
    }

    static void StopChannel(Channel& c) {
        // The IsCreated test keeps a source destroyed late from bringing up a device just to stop
        // a voice.
        if (c.hw && AudioDevice::IsCreated()) AudioDevice::Get().Stop(c.hw);
        c.hw = {};
        c.active = c.paused = false;
        c.position = 0;
    }

    // Leaves the source listed; the next Tick finds no active channel and drops it, unless a new
    // sound starts first.
    static void StopAll(AudioSource& s) {
        StopChannel(s.voice_->main);
        for (auto& c : s.voice_->shots) StopChannel(c);
        s.voice_->shots.clear();
    }

    static void Pause(Channel& c) {
        if (!c.active || c.paused) return;
        c.paused = true;
        if (c.hw) AudioDevice::Get().Pause(c.hw);
    }
    static void Resume(Channel& c) {
        if (!c.active || !c.paused) return;
        c.paused = false;
        if (c.hw) AudioDevice::Get().Resume(c.hw);
    }
};

using Mixer = AudioSourceMixer;

AudioSource::AudioSource() : voice_(std::make_unique<Voice>()) { Mixer::Install(); }

AudioSource::~AudioSource() {
    Mixer::StopAll(*this);
    Mixer::Unlist(*this);
}

// ---------------------------------------------------------------- control

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '%s' cannot play while it is disabled or its object inactive", GetName().c_str());
        return;
    }
    Voice& v = *voice_;
    // Resuming goes through UnPause, so paused one-shots continue too. A clip changed during the
    // pause fails this test and starts afresh.
    if (v.main.active && v.main.paused && v.main.clip == clip) {
        UnPause();
        return;
    }
    Mixer::StopChannel(v.main);
    if (!clip) return;  // a missing clip was reported when it failed to load
    // Used once: after SetTime(3) on a stopped source, the next Play starts at 3 s and the one
    // after at 0. With no clip the return above leaves it pending.
    double from = v.pendingStart;
    v.pendingStart = 0;
    Mixer::Start(*this, v.main, clip, from, loop);
}

void AudioSource::Pause() {
    Mixer::Pause(voice_->main);
    for (auto& c : voice_->shots) Mixer::Pause(c);
}

void AudioSource::UnPause() {
    Mixer::Resume(voice_->main);
    for (auto& c : voice_->shots) Mixer::Resume(c);
}

void AudioSource::Stop() {
    Mixer::StopAll(*this);
    voice_->pendingStart = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shotClip, float volumeScale) {
    if (!shotClip) {
        Log::Warning("AudioSource on '%s': PlayOneShot without a clip", GetName().c_str());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '%s' cannot play while it is disabled or its object inactive", GetName().c_str());
        return;
    }
    // The reference stays valid because Start never adds to shots; another emplace_back could move
    // the elements.
    Channel& c = voice_->shots.emplace_back();
    c.volumeScale = std::max(0.0f, volumeScale);
    Mixer::Start(*this, c, shotClip, 0, false);
}

bool AudioSource::isPlaying() const {
    auto playing = [](const Channel& c) { return c.active && !c.paused; };
    return playing(voice_->main) || std::any_of(voice_->shots.begin(), voice_->shots.end(), playing);
}

// While stopped this reports the pending start, so a SetTime reads back before Play.
float AudioSource::time() const {
    return static_cast<float>(voice_->main.active ? voice_->main.position : voice_->pendingStart);
}

void AudioSource::SetTime(float seconds) {
    Voice& v = *voice_;
    double t = std::max(0.0f, seconds);
    if (!v.main.active) {
        // Not limited to the clip's length here, since the clip may still change; Start clamps it.
        v.pendingStart = t;
        return;
    }
    double len = v.main.clip->length();
    // In a 2 s clip, SetTime(5) lands on 1 s when looping; otherwise on 2 s, where the next
    // unpaused tick ends it.
    v.main.position = loop && len > 0 ? std::fmod(t, len) : std::min(t, len);
    if (v.main.hw) AudioDevice::Get().Seek(v.main.hw, v.main.position);
}

// Leaves out a one-shot's volumeScale, and keeps its last value once the source is idle.
float AudioSource::currentGain() const { return voice_->gain; }
float AudioSource::currentPan() const { return voice_->pan; }

// ---------------------------------------------------------------- lifecycle

void AudioSource::Awake() {
    AudioDevice::Get();  // opens the device (and says which) before the first sound
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Stop also clears a pending SetTime, so a start point set before disabling is lost.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    Mixer::Unlist(*this);
}

void AudioSource::LateUpdate() {
    Voice& v = *voice_;
    if (!v.listed) return;
    // Catches a clip swapped since this frame's Tick. Stopping empties the handle, so the mix
    // update below skips it.
    if (v.main.active && v.main.clip != clip) Mixer::StopChannel(v.main);
    Mixer::UpdateMix(*this);
    auto& device = AudioDevice::Get();
    if (v.main.hw) device.SetMix(v.main.hw, Mixer::MixFor(*this, v.main, loop));
    for (auto& c : v.shots)
        if (c.hw) device.SetMix(c.hw, Mixer::MixFor(*this, c, false));
}

}  // namespace eng
