// The OpenAL Soft device: system output or the loopback renderer, and the silent fallback.
//
// Sections: clip buffers · room reverb (EFX) · the device (voices, streams, loopback
// rendering) · factories.
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's OpenAL (over Web Audio) has no alext.h and no loopback device (the extension
// check below says so at run time); the names the code uses, with OpenAL Soft's values.
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
constexpr ALCint ALC_FORMAT_CHANNELS_SOFT = 0x1990, ALC_FORMAT_TYPE_SOFT = 0x1991, ALC_STEREO_SOFT = 0x1501,
                 ALC_SHORT_SOFT = 0x1402, ALC_HRTF_SOFT = 0x1992;
#endif
#if __has_include(<AL/efx.h>)
#include <AL/efx.h>
// Chooses between the working RoomReverb and the empty one with the same interface, so the device
// code needs no conditions of its own.
#define ENG_HAVE_EFX 1
#endif
#include <dlfcn.h>

#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDeviceBackends.h"
#include "engine/audio/Reverb.h"
#include "engine/base/Log.h"

namespace eng::audio_detail {

namespace {

// Handles from every device ever opened stay distinct, so a handle kept across a device
// change reads as stale instead of naming someone else's voice.
uint32_t NextGeneration() {
    // The first handle gets 1, which leaves 0 for default handles and released slots.
    static uint32_t g = 0;
    return ++g;
}

// ---------------------------------------------------------------- clip buffers
// A clip's AL buffer belongs to the device that made it; a buffer from a closed device is
// never touched again.
std::atomic<uint64_t> gLiveDevice{0};
// Serials start at 1, because 0 in gLiveDevice means that no device is open.
uint64_t NextDeviceSerial() {
    static uint64_t s = 0;
    return ++s;
}

// What AudioClip::buffer points to. The serial tells EnsureBuffer and the deleter whether the id
// belongs to the device that is open now.
struct ClipBuffer {
    ALuint id = 0;
    uint64_t device = 0;
};

ALenum FormatOf(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// ---------------------------------------------------------------- room reverb (EFX)
// One reverb effect in one auxiliary slot; voices with a send feed it. The EAX form of the
// reverb when the library has it (its presets are in that form), else the plain one.
class RoomReverb {
public:
#ifdef ENG_HAVE_EFX
    // Needs a current context, since the effect and slot are created in it. When it answers false
    // the reverb stays closed, and Set and Send do nothing.
    bool Open(ALCdevice* dev) {
        if (!alcIsExtensionPresent(dev, "ALC_EXT_EFX")) return false;
        auto get = [](const char* name) { return alGetProcAddress(name); };
        genEffects_ = reinterpret_cast<LPALGENEFFECTS>(get("alGenEffects"));
        deleteEffects_ = reinterpret_cast<LPALDELETEEFFECTS>(get("alDeleteEffects"));
        effecti_ = reinterpret_cast<LPALEFFECTI>(get("alEffecti"));
        effectf_ = reinterpret_cast<LPALEFFECTF>(get("alEffectf"));
        genSlots_ = reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(get("alGenAuxiliaryEffectSlots"));
        deleteSlots_ = reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(get("alDeleteAuxiliaryEffectSlots"));
        sloti_ = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(get("alAuxiliaryEffectSloti"));
        // All or nothing: the other methods call these pointers without checking each one again.
        if (!genEffects_ || !deleteEffects_ || !effecti_ || !effectf_ || !genSlots_ || !deleteSlots_ || !sloti_)
            return false;
        // Clears any older error, so the check below reports only on the two calls in between.
        alGetError();
        genSlots_(1, &slot_);
        genEffects_(1, &effect_);
        if (alGetError() != AL_NO_ERROR) return Close(), false;
        // Support is found by trying: a library without the EAX type raises an error here. The
        // answer also decides which parameter names Set uses.
        effecti_(effect_, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
        eax_ = alGetError() == AL_NO_ERROR;
        if (!eax_) {
            effecti_(effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
            if (alGetError() != AL_NO_ERROR) return Close(), false;
        }
        open_ = true;
        return true;
    }
    // Also cleans up after a half-finished Open, as ids still at 0 are skipped. Sources feeding
    // the slot must be gone first, because OpenAL will not delete a slot in use.
    void Close() {
        if (slot_ && deleteSlots_) {
            sloti_(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
            deleteSlots_(1, &slot_);
        }
        if (effect_ && deleteEffects_) deleteEffects_(1, &effect_);
        slot_ = effect_ = 0;
        open_ = false;
    }
    void Set(const ReverbSettings* r) {
        if (!open_) return;
        if (!r) {
            // Without an effect the slot gives no output, so voices can keep their sends and need
            // not be visited.
            sloti_(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
            return;
        }
        // The two forms use different parameter ids for the same quantity, so each call names both
        // and eax_ picks one.
        auto f = [&](ALenum eaxParam, ALenum plainParam, float v) { effectf_(effect_, eax_ ? eaxParam : plainParam, v); };
        f(AL_EAXREVERB_DENSITY, AL_REVERB_DENSITY, r->density);
        f(AL_EAXREVERB_DIFFUSION, AL_REVERB_DIFFUSION, r->diffusion);
        f(AL_EAXREVERB_GAIN, AL_REVERB_GAIN, r->gain);
        f(AL_EAXREVERB_GAINHF, AL_REVERB_GAINHF, r->gainHF);
        f(AL_EAXREVERB_DECAY_TIME, AL_REVERB_DECAY_TIME, r->decayTime);
        f(AL_EAXREVERB_DECAY_HFRATIO, AL_REVERB_DECAY_HFRATIO, r->decayHFRatio);
        f(AL_EAXREVERB_REFLECTIONS_GAIN, AL_REVERB_REFLECTIONS_GAIN, r->reflectionsGain);
        f(AL_EAXREVERB_REFLECTIONS_DELAY, AL_REVERB_REFLECTIONS_DELAY, r->reflectionsDelay);
        f(AL_EAXREVERB_LATE_REVERB_GAIN, AL_REVERB_LATE_REVERB_GAIN, r->lateReverbGain);
        f(AL_EAXREVERB_LATE_REVERB_DELAY, AL_REVERB_LATE_REVERB_DELAY, r->lateReverbDelay);
        f(AL_EAXREVERB_AIR_ABSORPTION_GAINHF, AL_REVERB_AIR_ABSORPTION_GAINHF, r->airAbsorptionGainHF);
        f(AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, AL_REVERB_ROOM_ROLLOFF_FACTOR, r->roomRolloffFactor);
        effecti_(effect_, eax_ ? AL_EAXREVERB_DECAY_HFLIMIT : AL_REVERB_DECAY_HFLIMIT, r->decayHFLimit ? AL_TRUE : AL_FALSE);
        // The plain reverb has no counterpart for these, so there they are left out.
        if (eax_) {
            effectf_(effect_, AL_EAXREVERB_GAINLF, r->gainLF);
            effectf_(effect_, AL_EAXREVERB_DECAY_LFRATIO, r->decayLFRatio);
            effectf_(effect_, AL_EAXREVERB_ECHO_TIME, r->echoTime);
            effectf_(effect_, AL_EAXREVERB_ECHO_DEPTH, r->echoDepth);
            effectf_(effect_, AL_EAXREVERB_MODULATION_TIME, r->modulationTime);
            effectf_(effect_, AL_EAXREVERB_MODULATION_DEPTH, r->modulationDepth);
            effectf_(effect_, AL_EAXREVERB_HFREFERENCE, r->hfReference);
            effectf_(effect_, AL_EAXREVERB_LFREFERENCE, r->lfReference);
        }
        // the slot takes a copy of the effect when it is attached: attach after every change
        sloti_(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
    }
    // A voice feeds the room or plays dry.
    void Send(ALuint source, bool wet) const {
        // Uses send 0 without a filter, the single send per source that AskForSends requests.
        if (open_) alSource3i(source, AL_AUXILIARY_SEND_FILTER, wet ? static_cast<ALint>(slot_) : AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
    }
    // The number of sends is fixed when the context is created, so this has to be in the list
    // before alcCreateContext.
    static void AskForSends(std::vector<ALCint>& attrs) { attrs.insert(attrs.end(), {ALC_MAX_AUXILIARY_SENDS, 1}); }

private:
    // Extension functions are looked up at run time, and stay null until Open has found them.
    LPALGENEFFECTS genEffects_ = nullptr;
    LPALDELETEEFFECTS deleteEffects_ = nullptr;
    LPALEFFECTI effecti_ = nullptr;
    LPALEFFECTF effectf_ = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots_ = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots_ = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti_ = nullptr;
    ALuint effect_ = 0, slot_ = 0;
    bool eax_ = false;
#else
    // Built without the EFX header: open_ stays false, so the device reports no reverb and all
    // voices play dry.
    bool Open(ALCdevice*) { return false; }
    void Close() {}
    void Set(const ReverbSettings*) {}
    void Send(ALuint, bool) const {}
    static void AskForSends(std::vector<ALCint>&) {}

private:
#endif
    bool open_ = false;

public:
    bool open() const { return open_; }
};

// ---------------------------------------------------------------- the device
class OpenAlDevice final : public AudioDevice {
public:
    // Takes over dev and ctx, which the destructor closes. The context must already be current,
    // and the new serial marks this device as the live one for clip buffers.
    OpenAlDevice(AudioDeviceKind kind, ALCdevice* dev, ALCcontext* ctx, int rate, std::string name,
                 LPALCRENDERSAMPLESSOFT render)
        : kind_(kind), dev_(dev), ctx_(ctx), rate_(rate), name_(std::move(name)), render_(render),
          serial_(NextDeviceSerial()) {
        gLiveDevice = serial_;
    }

    // The order matters. Stopping detaches the clips while AL calls still work, and the sources go
    // before the reverb slot they may feed. Clearing gLiveDevice then turns the deleters of clips
    // that outlive the device into plain memory frees, and only after that is the context taken
    // down.
    ~OpenAlDevice() override {
        StopAll();
        for (auto& s : slots_)
            if (s.source) alDeleteSources(1, &s.source);
        reverb_.Close();
        gLiveDevice = 0;
        // A context has to stop being current before it is destroyed, and the device can close
        // only once its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx_);
        alcCloseDevice(dev_);
    }

    // Makes the clip voices; answers how many the library gave.
    int CreateVoices(int wanted) {
        if (reverb_.Open(dev_)) Log::Info("audio: room reverb (EFX) available");
        alDistanceModel(AL_NONE);  // sources attenuate and pan themselves (see AudioSource)
        // The first refusal ends the loop and the voices made so far are kept, so voiceCount_ can
        // be lower than wanted.
        for (int i = 0; i < wanted; i++) {
            ALuint src = 0;
            alGetError();
            alGenSources(1, &src);
            if (alGetError() != AL_NO_ERROR) break;
            Slot s;
            s.source = src;
            InitSource(src);
            slots_.push_back(std::move(s));
        }
        voiceCount_ = static_cast<int>(slots_.size());
        return voiceCount_;
    }

    AudioDeviceKind kind() const override { return kind_; }
    const std::string& name() const override { return name_; }
    int sampleRate() const override { return rate_; }
    int voiceCount() const override { return voiceCount_; }
    // A voice whose sound has ended still counts, since busy is cleared only by Release. Streams
    // are left out.
    int voicesInUse() const override {
        int n = 0;
        for (int i = 0; i < voiceCount_; i++) n += slots_[i].busy;
        return n;
    }

    // A free voice (or the one to steal), emptied and marked as now playing clip; -1 when none.
    int Claim(const std::shared_ptr<AudioClip>& clip) {
        int index = FindVoice();
        if (index < 0) return -1;
        auto& s = slots_[index];
        // Makes the previous owner's handle stale and frees what its sound held; a voice that was
        // already free is left alone.
        Release(s);
        s.busy = true;
        s.generation = NextGeneration();
        s.started = ++startSerial_;
        s.clip = clip;
        s.paused = false;
        return index;
    }

    VoiceHandle Start(const std::shared_ptr<AudioClip>& clip, double offset, const VoiceMix& mix) override {
        if (clip && clip->streamed()) return StartStreamed(clip, offset, mix);
        if (!clip || clip->samples.empty()) return {};
        // Done before claiming a voice, so a clip the device refuses does not cut off another
        // sound.
        ALuint buffer = EnsureBuffer(*clip);
        if (!buffer) return {};
        int index = Claim(clip);
        if (index < 0) return {};
        Slot& s = slots_[index];
        alSourcei(s.source, AL_BUFFER, static_cast<ALint>(buffer));
        // Forced, because a reused source still carries the settings of its last sound.
        Apply(s, mix, true);
        // Set before playing, so the beginning is not heard first.
        if (offset > 0) alSourcef(s.source, AL_SEC_OFFSET, static_cast<float>(std::min<double>(offset, clip->length())));
        alSourcePlay(s.source);
        return {index, s.generation};
    }

    // Stays true after a sound has run out, until the voice is stopped or claimed for another one.
    bool IsValid(VoiceHandle v) const override {
        return v.index >= 0 && v.index < static_cast<int>(slots_.size()) && slots_[v.index].busy &&
               slots_[v.index].generation == v.generation;
    }

    void SetMix(VoiceHandle v, const VoiceMix& mix) override {
        if (IsValid(v)) Apply(slots_[v.index], mix, false);
    }
    void Pause(VoiceHandle v) override {
        if (!IsValid(v)) return;
        Slot& s = slots_[v.index];
        s.paused = true;
        alSourcePause(s.source);
    }
    void Resume(VoiceHandle v) override {
        if (!IsValid(v)) return;
        Slot& s = slots_[v.index];
        if (!s.paused) return;
        s.paused = false;
        ALint state = 0;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        // Pausing has no effect on a source that is not playing, so a queue-fed voice filled while
        // paused is not in the paused state and needs a play of its own. An ordinary clip that had
        // ended stays silent here, since playing it would start it over.
        if (state == AL_PAUSED || ((s.stream || s.reader) && state != AL_PLAYING)) alSourcePlay(s.source);
    }
    void Seek(VoiceHandle v, double seconds) override {
        // Streams hold only what was queued for them, so there is nothing to seek in.
        if (!IsValid(v) || slots_[v.index].stream) return;
        Slot& s = slots_[v.index];
        double len = s.clip ? s.clip->length() : 0;
        if (seconds < 0) seconds = 0;
        // Wraps into the clip: 12.5 s in a 5 s loop becomes 2.5 s.
        if (s.mix.loop && len > 0) seconds = std::fmod(seconds, len);
        if (s.reader) {
            // Drop what is queued and decode again from the new point.
            alSourceStop(s.source);
            // Detaching the buffer from a stopped source empties its whole queue, so every queued
            // buffer can go straight to spare.
            alSourcei(s.source, AL_BUFFER, 0);
            for (auto& q : s.queued) s.spare.push_back(q.first);
            s.queued.clear();
            // Past the end nothing is decoded and the voice stays silent. A loop does not get
            // here, as its time was wrapped above.
            s.readerEnded = seconds >= len;
            if (!s.readerEnded) {
                // Seconds to frames: 1.5 s at 44100 Hz is frame 66150.
                s.reader->Seek(static_cast<int64_t>(seconds * s.streamRate));
                Refill(s, kStreamAhead);
                // While paused the source is left stopped with a full queue, and Resume starts it.
                if (!s.paused) alSourcePlay(s.source);
            }
            return;
        }
        if (seconds >= len) {
            alSourceStop(s.source);
            return;
        }
        ALint state = 0;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            // An ended voice rewinds on play; set the offset afterwards so it sticks.
            alSourcePlay(s.source);
            // Puts back the pause that the rewinding play just undid.
            if (s.paused) alSourcePause(s.source);
        }
        alSourcef(s.source, AL_SEC_OFFSET, static_cast<float>(seconds));
    }
    void Stop(VoiceHandle v) override {
        if (IsValid(v)) Release(slots_[v.index]);
    }

    VoiceHandle OpenStream(int channels, int sampleRate) override {
        if (channels != 1 && channels != 2) return {};
        int index = -1;
        // Streams live in the slots after the clip voices, where FindVoice does not look; that is
        // what keeps them from being stolen.
        for (size_t i = voiceCount_; i < slots_.size(); i++)
            if (!slots_[i].busy) index = static_cast<int>(i);
        if (index < 0) {
            ALuint src = 0;
            alGetError();
            alGenSources(1, &src);
            if (alGetError() != AL_NO_ERROR) {
                LogOnce(streamLogged_, "audio: no voice left for a streamed sound; it plays silently");
                return {};
            }
            InitSource(src);
            Slot s;
            s.source = src;
            // Growing the vector can move every Slot, so references are taken only afterwards and
            // handles carry an index.
            slots_.push_back(std::move(s));
            index = static_cast<int>(slots_.size()) - 1;
        }
        Slot& s = slots_[index];
        s.busy = true;
        s.stream = true;
        s.streamChannels = channels;
        s.streamRate = sampleRate;
        s.paused = false;
        s.generation = NextGeneration();
        // Default mix: full gain, centred, normal pitch and dry.
        Apply(s, VoiceMix{}, true);
        return {index, s.generation};
    }

    void QueueStream(VoiceHandle v, const int16_t* samples, size_t frames) override {
        if (!IsValid(v) || !slots_[v.index].stream || frames == 0) return;
        Slot& s = slots_[v.index];
        // Collects played buffers first, so TakeBuffer can reuse them instead of making new ones.
        Unqueue(s);
        ALuint buf = TakeBuffer(s);
        if (!buf) return;
        // OpenAL copies the samples, so the caller may reuse its memory at once. The size is in
        // bytes: 1024 stereo frames are 1024 * 2 * 2 = 4096.
        alBufferData(buf, FormatOf(s.streamChannels), samples,
                     static_cast<ALsizei>(frames * s.streamChannels * sizeof(int16_t)), s.streamRate);
        alSourceQueueBuffers(s.source, 1, &buf);
        s.queued.push_back({buf, frames});
        ALint state = 0;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        // Starts the stream, and restarts it after it ran dry.
        if (!s.paused && state != AL_PLAYING) alSourcePlay(s.source);
    }

    double StreamQueuedSeconds(VoiceHandle v) const override {
        if (!IsValid(v) || !slots_[v.index].stream) return 0;
        const Slot& s = slots_[v.index];
        ALint processed = 0, offset = 0;
        alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
        alGetSourcei(s.source, AL_SAMPLE_OFFSET, &offset);
        size_t frames = 0;
        for (size_t i = static_cast<size_t>(std::max(processed, 0)); i < s.queued.size(); i++) frames += s.queued[i].second;
        double left = static_cast<double>(frames) - (processed < static_cast<ALint>(s.queued.size()) ? offset : 0);
        return std::max(0.0, left) / s.streamRate;
    }

    void StopAll() override {
        for (auto& s : slots_) Release(s);
    }

    void Render(double seconds) override {
        // Streamed clips decode their next chunks first, enough to outlast this frame.
        for (auto& s : slots_)
            if (s.busy && s.reader) Refill(s, kStreamAhead + std::max(0.0, seconds));
        if (kind_ != AudioDeviceKind::Loopback || !render_ || seconds <= 0) return;
        // The fraction of a frame is carried over so that no time is lost: 0.007 s at 44100 Hz is
        // 308.7 frames, of which 308 are rendered, and the next equal call has 309.4 and renders
        // 309.
        pendingFrames_ += seconds * rate_;
        auto frames = static_cast<size_t>(pendingFrames_);
        pendingFrames_ -= static_cast<double>(frames);
        // The peaks cover this whole call, across its chunks. A call that renders for no time
        // returns earlier and keeps the old ones.
        peak_[0] = peak_[1] = 0;
        constexpr size_t kChunk = 4096;
        scratch_.resize(kChunk * 2);
        while (frames > 0) {
            // Long frames go through the scratch buffer in pieces: 10000 frames become 4096, 4096
            // and 1808.
            size_t n = std::min(frames, kChunk);
            render_(dev_, scratch_.data(), static_cast<ALCsizei>(n));
            for (size_t i = 0; i < n; i++)
                for (int c = 0; c < 2; c++)
                    peak_[c] = std::max(peak_[c], std::abs(static_cast<int>(scratch_[2 * i + c])));
            frames -= n;
        }
    }

    void SetReverb(const ReverbSettings* room) override { reverb_.Set(room); }
    bool reverbAvailable() const override { return reverb_.open(); }

    float OutputPeak(int channel) const override {
        if (channel < 0 || channel > 1) return 0;
        return static_cast<float>(peak_[channel]) / 32768.0f;
    }

private:
    // One OpenAL source and what plays on it. It serves an ordinary clip (clip only), a streamed
    // clip (clip and reader) or a stream fed from outside (stream set). The source outlives the
    // sounds and is reused.
    struct Slot {
        ALuint source = 0;
        uint32_t generation = 0;
        bool busy = false;
        bool paused = false;
        bool stream = false;
        uint64_t started = 0;  // start order, for stealing the oldest
        // The mix last applied, which Apply compares against to skip unchanged settings.
        VoiceMix mix;
        std::shared_ptr<AudioClip> clip;  // keeps the buffer alive while attached
        int streamChannels = 0, streamRate = 0;
        std::deque<std::pair<ALuint, size_t>> queued;  // stream buffers and their frames
        // Played-out buffers waiting for reuse; the slot owns them until Release deletes them.
        std::vector<ALuint> spare;
        std::unique_ptr<AudioClip::Reader> reader;  // a streamed clip: decoded here as it plays
        // Set at the end of the clip or on damage; Refill decodes nothing more until a seek or a
        // new start clears it.
        bool readerEnded = false;
    };

    static constexpr double kStreamAhead = 0.5;  // seconds decoded ahead of what plays

    VoiceHandle StartStreamed(const std::shared_ptr<AudioClip>& clip, double offset, const VoiceMix& mix) {
        if (clip->length() <= 0) return {};
        // Opened before claiming a voice, so a clip that cannot be opened costs no other sound its
        // voice.
        auto reader = clip->OpenReader();
        if (!reader) return {};
        int index = Claim(clip);
        if (index < 0) return {};
        Slot& s = slots_[index];
        s.reader = std::move(reader);
        s.readerEnded = false;
        s.streamChannels = clip->channels;
        s.streamRate = clip->sampleRate;
        Apply(s, mix, true);
        offset = std::clamp(offset, 0.0, static_cast<double>(clip->length()));
        if (offset > 0) s.reader->Seek(static_cast<int64_t>(offset * clip->sampleRate));
        // The queue must hold something before the play below: a source with an empty queue stops
        // at once.
        Refill(s, kStreamAhead);
        alSourcePlay(s.source);
        return {index, s.generation};
    }

    // Queues decoded chunks until `ahead` seconds wait unplayed; a looping clip starts over
    // at its end. A source that ran dry (a long frame) plays again.
    void Refill(Slot& s, double ahead) {
        // With the played buffers gone, the sample offset counts from the start of the first one
        // left, so queued frames minus offset is what still waits.
        Unqueue(s);
        ALint offset = 0;
        alGetSourcei(s.source, AL_SAMPLE_OFFSET, &offset);
        double waiting = -static_cast<double>(std::max(offset, 0));
        for (auto& q : s.queued) waiting += static_cast<double>(q.second);
        // An eighth of a second, at least 1024 frames. At 44100 Hz that is 5512, and the half
        // second ahead is 22050 frames: four chunks give 22048, just short, so an empty queue gets
        // five.
        size_t chunk = static_cast<size_t>(std::max(1024, s.streamRate / 8));
        chunkScratch_.resize(chunk * static_cast<size_t>(s.streamChannels));
        while (!s.readerEnded && waiting < ahead * s.streamRate) {
            size_t got = 0;
            bool rewound = false;
            // Keeps reading until the chunk is full, across the loop point as well, so a looping
            // clip has no gap or short buffer at its seam.
            while (got < chunk) {
                size_t n = s.reader->Read(chunkScratch_.data() + got * s.streamChannels, chunk - got);
                if (s.reader->damaged()) {
                    Log::Error("audio clip '%s': damaged audio data; it stops here", s.clip ? s.clip->name.c_str() : "?");
                    // Frames from earlier reads of this chunk are still queued below; those of the
                    // damaged read are dropped.
                    s.readerEnded = true;
                    break;
                }
                got += n;
                if (n > 0) {
                    rewound = false;
                } else if (rewound || !s.mix.loop || !s.reader->Seek(0)) {
                    s.readerEnded = true;
                    break;
                } else {
                    rewound = true;
                }
            }
            if (got == 0) break;
            ALuint buf = TakeBuffer(s);
            if (!buf) break;
            alBufferData(buf, FormatOf(s.streamChannels), chunkScratch_.data(),
                         static_cast<ALsizei>(got * s.streamChannels * sizeof(int16_t)), s.streamRate);
            alSourceQueueBuffers(s.source, 1, &buf);
            s.queued.push_back({buf, got});
            waiting += static_cast<double>(got);
        }
        ALint state = 0;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        // Only a stopped source is restarted. A fresh one is left to the caller, which plays it
        // after filling, and a clip that has played to its end has an empty queue and stays ended.
        if (!s.paused && state == AL_STOPPED && !s.queued.empty() && waiting > 0) alSourcePlay(s.source);
    }

    // Places the source straight ahead of the listener and moves with it, without distance loss,
    // so that position serves for panning alone.
    static void InitSource(ALuint src) {
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0);
        alSource3f(src, AL_POSITION, 0, 0, -1);
    }

    static void LogOnce(bool& flag, const char* text) {
        if (flag) return;
        flag = true;
        Log::Warning("%s", text);
    }

    // Uploads the clip once per device and keeps the id on the clip, so later starts share it.
    // Answers 0 when OpenAL refuses.
    ALuint EnsureBuffer(AudioClip& clip) {
        if (auto* b = static_cast<ClipBuffer*>(clip.buffer.get()); b && b->device == serial_) return b->id;
        ALuint id = 0;
        alGetError();
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(id, FormatOf(clip.channels), clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("audio: the device refused the samples of clip '%s'", clip.name.c_str());
            alDeleteBuffers(1, &id);
            return 0;
        }
        auto* cb = new ClipBuffer{id, serial_};
        // Replacing a holder left by a closed device runs this deleter for the old one. Its serial
        // does not match, so only the memory is freed; its id could name another buffer on the
        // current device.
        clip.buffer = std::shared_ptr<void>(cb, [](void* p) {
            auto* b = static_cast<ClipBuffer*>(p);
            if (b->device == gLiveDevice.load()) alDeleteBuffers(1, &b->id);
            delete b;
        });
        return id;
    }

    // A free voice; else one whose sound has ended; else the oldest one-shot, cut off.
    int FindVoice() {
        for (int i = 0; i < voiceCount_; i++)
            if (!slots_[i].busy) return i;
        // OpenAL does not report the end of a sound by itself, so ended voices are found here,
        // still busy; Claim releases them.
        for (int i = 0; i < voiceCount_; i++) {
            ALint state = 0;
            alGetSourcei(slots_[i].source, AL_SOURCE_STATE, &state);
            // A paused voice can be stopped underneath, after a seek for example, and still
            // belongs to its owner.
            if (state == AL_STOPPED && !slots_[i].paused) return i;
        }
        int oldest = -1;
        // With start numbers 7, 4 and 9, where 4 is looping, the voice numbered 7 is taken.
        for (int i = 0; i < voiceCount_; i++)
            if (!slots_[i].mix.loop && (oldest < 0 || slots_[i].started < slots_[oldest].started)) oldest = i;
        if (oldest < 0) {
            LogOnce(loopsLogged_, "audio: every voice plays a looping sound; further sounds play silently");
            return -1;
        }
        if (!stealLogged_) {
            stealLogged_ = true;
            Log::Warning("audio: more than %d sounds at once; the oldest one-shot sounds are cut off", voiceCount_);
        }
        return oldest;
    }

    // Frees the voice for reuse and makes its handle stale; does nothing on a free one.
    void Release(Slot& s) {
        if (!s.busy) return;
        // OpenAL refuses to change the buffer of a playing source, so the stop comes first.
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);  // detaches the clip and empties a stream's queue
        if (s.stream || s.reader) {
            for (auto& q : s.queued) s.spare.push_back(q.first);
            s.queued.clear();
            // Possible only now that the source has let go of them: OpenAL does not delete a
            // buffer that is still attached.
            if (!s.spare.empty()) alDeleteBuffers(static_cast<ALsizei>(s.spare.size()), s.spare.data());
            s.spare.clear();
        }
        s.busy = false;
        s.paused = false;
        s.stream = false;
        s.reader.reset();
        s.readerEnded = false;
        // Comes after the detach above, as this may be the last reference and would then delete
        // the clip's buffer.
        s.clip.reset();
        s.generation = 0;
    }

    // A buffer for the next chunk of a stream: a spare one it played out, else a new one;
    // 0 when the library has none left.
    static ALuint TakeBuffer(Slot& s) {
        if (!s.spare.empty()) {
            ALuint buf = s.spare.back();
            s.spare.pop_back();
            return buf;
        }
        ALuint buf = 0;
        // Clears any older error, so that the check after alGenBuffers does not blame it on this
        // call.
        alGetError();
        alGenBuffers(1, &buf);
        return alGetError() == AL_NO_ERROR ? buf : 0;
    }

    // OpenAL gives back played buffers oldest first, the same order as queued, so popping the
    // front keeps both lists in step.
    void Unqueue(Slot& s) {
        ALint processed = 0;
        alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0 && !s.queued.empty()) {
            ALuint buf = 0;
            alSourceUnqueueBuffers(s.source, 1, &buf);
            s.queued.pop_front();
            s.spare.push_back(buf);
        }
    }

    // Sends only what changed since the last mix. With force everything is sent, as s.mix may then
    // describe an earlier sound and not the source.
    void Apply(Slot& s, const VoiceMix& m, bool force) {
        // The send is switched only when it crosses zero.
        if (force || (m.send > 0) != (s.mix.send > 0)) reverb_.Send(s.source, m.send > 0);
        if (force || m.gain != s.mix.gain) alSourcef(s.source, AL_GAIN, std::max(0.0f, m.gain));
        // OpenAL accepts only a pitch above zero, hence the lower bound.
        if (force || m.pitch != s.mix.pitch) alSourcef(s.source, AL_PITCH, std::clamp(m.pitch, 0.01f, 8.0f));
        // OpenAL's own looping stays off for queue-fed voices: it would repeat the queue, and its
        // buffers would not be given back for new data. Refill loops streamed clips by seeking the
        // reader.
        if (force || m.loop != s.mix.loop) alSourcei(s.source, AL_LOOPING, m.loop && !s.stream && !s.reader ? AL_TRUE : AL_FALSE);
        if (force || m.pan != s.mix.pan) {
            // A point on the unit circle in front of the ears: OpenAL pans it with equal power.
            float p = std::clamp(m.pan, -1.0f, 1.0f);
            // Pan 0.6 gives the point (0.6, 0, -0.8), which is at distance 1 like every other pan.
            alSource3f(s.source, AL_POSITION, p, 0, -std::sqrt(1 - p * p));
        }
        s.mix = m;
    }

    AudioDeviceKind kind_;
    ALCdevice* dev_;
    ALCcontext* ctx_;
    int rate_;
    std::string name_;
    // Null unless this is the loopback device.
    LPALCRENDERSAMPLESSOFT render_;
    uint64_t serial_;
    std::vector<Slot> slots_;  // [0, voiceCount_) clip voices, then streams
    // Set once by CreateVoices; marks where the clip voices end and the streams begin in slots_.
    int voiceCount_ = 0;
    uint64_t startSerial_ = 0;
    // The part of a frame that Render still owes.
    double pendingFrames_ = 0;
    std::vector<int16_t> scratch_;
    std::vector<int16_t> chunkScratch_;
    // Left and right, as absolute 16-bit values up to 32768.
    int peak_[2] = {0, 0};
    bool stealLogged_ = false, loopsLogged_ = false, streamLogged_ = false;
    RoomReverb reverb_;
};

// ---------------------------------------------------------------- silent fallback
class SilentDevice final : public AudioDevice {
public:
    // Hands out only empty handles and calls none of them valid, so callers run the same code with
    // or without sound. The rate is kept just to be reported.
    explicit SilentDevice(int rate) : rate_(rate) {}
    AudioDeviceKind kind() const override { return AudioDeviceKind::None; }
    const std::string& name() const override { return name_; }
    int sampleRate() const override { return rate_; }
    int voiceCount() const override { return 0; }
    int voicesInUse() const override { return 0; }
    VoiceHandle Start(const std::shared_ptr<AudioClip>&, double, const VoiceMix&) override { return {}; }
    bool IsValid(VoiceHandle) const override { return false; }
    void SetMix(VoiceHandle, const VoiceMix&) override {}
    void Pause(VoiceHandle) override {}
    void Resume(VoiceHandle) override {}
    void Seek(VoiceHandle, double) override {}
    void Stop(VoiceHandle) override {}
    VoiceHandle OpenStream(int, int) override { return {}; }
    void QueueStream(VoiceHandle, const int16_t*, size_t) override {}
    double StreamQueuedSeconds(VoiceHandle) const override { return 0; }
    void StopAll() override {}
    void SetReverb(const ReverbSettings*) override {}
    bool reverbAvailable() const override { return false; }
    void Render(double) override {}
    float OutputPeak(int) const override { return 0; }

private:
    int rate_;
    std::string name_ = "none";
};

}  // namespace

// ---------------------------------------------------------------- factories
namespace {
#ifndef __EMSCRIPTEN__
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA and OpenAL print their own errors on every start; the engine
// says once which device plays instead. (ALSA is opened here first, so the OpenAL backend
// that opens it later finds the same library with its error handler set.)
void QuietSoundLibraries() {
    // A static initialiser, so the body runs once however often a device is opened.
    static const bool done = [] {
        // The last argument keeps a level the user has already set.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifndef __EMSCRIPTEN__  // the browser's OpenAL is Web Audio: no ALSA, and no dlopen
        // The library is never closed again, because the handler is set inside it and would be
        // lost on unloading. Where it is missing, this step is skipped.
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
            using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
            using SetHandler = int (*)(Handler);
            if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
        }
#endif
        return true;
    }();
    (void)done;
}
}  // namespace

// Answers null on failure, after closing whatever it had opened, so the caller can try the next
// kind of device.
std::unique_ptr<AudioDevice> OpenOpenAl(AudioDeviceKind kind, const AudioDeviceOptions& o) {
    QuietSoundLibraries();
    ALCdevice* dev = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::vector<ALCint> attrs;
    if (kind == AudioDeviceKind::Loopback) {
        // Asked without a device, as the extension must be known before there is one to open.
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            Log::Warning("audio: OpenAL has no loopback device (ALC_SOFT_loopback)");
            return nullptr;
        }
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render) return nullptr;
        dev = open(nullptr);
        if (!dev) {
            Log::Warning("audio: the OpenAL loopback device could not be opened");
            return nullptr;
        }
        // A loopback context must be told its output format. Stereo and 16-bit match the int16_t
        // pairs that Render reads from scratch_.
        attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT};
    } else {
        dev = alcOpenDevice(nullptr);
        if (!dev) return nullptr;  // no sound card: the caller falls back, quietly
    }
    // With 128 voices this asks for 144 mono sources, since OpenStream makes further ones beside
    // the clip voices. HRTF is off because it would filter the positions that Apply uses for
    // panning.
    attrs.insert(attrs.end(), {ALC_FREQUENCY, o.sampleRate, ALC_MONO_SOURCES, o.voices + 16, ALC_STEREO_SOURCES, 16,
                               ALC_HRTF_SOFT, ALC_FALSE});
    if (alcIsExtensionPresent(dev, "ALC_EXT_EFX")) RoomReverb::AskForSends(attrs);
    // OpenAL reads the list up to this zero.
    attrs.push_back(0);
    ALCcontext* ctx = alcCreateContext(dev, attrs.data());
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        Log::Warning("audio: OpenAL context could not be created (error 0x%x)", alcGetError(dev));
        // Either step may have failed, so there may be no context to destroy.
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    std::string name;
    if (kind == AudioDeviceKind::Loopback) {
        name = "loopback";
    } else {
        const ALCchar* n = alcGetString(dev, ALC_DEVICE_SPECIFIER);
        name = n ? n : "default";
    }
    // The device may run at another rate than asked. The true one is needed because Render turns
    // seconds into frames with it.
    ALCint rate = o.sampleRate;
    alcGetIntegerv(dev, ALC_FREQUENCY, 1, &rate);
    // From here on the object owns dev and ctx.
    auto device = std::make_unique<OpenAlDevice>(kind, dev, ctx, rate > 0 ? rate : o.sampleRate, name, render);
    int made = device->CreateVoices(o.voices);
    if (made < 32) Log::Warning("audio: OpenAL gave only %d voices (%d asked)", made, o.voices);
    return device;
}

std::unique_ptr<AudioDevice> OpenSilent(const AudioDeviceOptions& o) { return std::make_unique<SilentDevice>(o.sampleRate); }

}  // namespace eng::audio_detail
