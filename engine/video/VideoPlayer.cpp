/*
 * Plays a video into a texture, with its sound on an audio stream. Play opens the file and starts
 * a worker that decodes pictures and sound into queues; LateUpdate advances the clock on the main
 * thread, takes what is due, puts the picture in the texture and queues the sound. The queues are
 * shared under a mutex, and taking a picture wakes the worker. Each run lives in one Playback, and
 * dropping it ends both the worker and the stream, which is how Stop works.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Compat.h"
#include "engine/render/Texture.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"

namespace eng {

ENG_REGISTER_COMPONENT(VideoPlayer, ENG_NO_BASE, ENG_FIELD(VideoPlayer, clip), ENG_FIELD(VideoPlayer, playOnAwake),
                       ENG_FIELD(VideoPlayer, isLooping), ENG_FIELD(VideoPlayer, skipOnDrop));

namespace {
constexpr size_t kFramesAhead = 4;   // decoded pictures waiting; a few frames of slack
// At clock 2.0, chunks that start by 2.3 go to the device, so a slow frame need not leave it
// without sound.
constexpr double kSoundAhead = 0.3;  // seconds of sound queued ahead of the picture
}  // namespace

// One run of a clip: the worker that decodes it and what the main thread has shown.
struct VideoPlayer::Playback {
    VideoInfo info;
    double frameStep = 1.0 / 30;  // seconds per picture

    // Shared with the worker, under `mutex`.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<VideoFrame> frames;
    // A 1920 x 1080 picture takes 8,294,400 bytes, so buffers go round instead of being allocated
    // for each picture.
    std::vector<std::vector<uint8_t>> spare;  // pixel buffers handed back for reuse
    std::deque<AudioChunk> sound;
    bool ended = false;      // the worker has decoded everything (not looping)
    double contentEnd = 0;   // seconds: where the last picture or sound ends
    double loopLength = 0;   // seconds per loop, once known
    std::atomic<bool> looping{false};
    compat::jthread worker;     // declared last: joined before the rest goes

    // Main thread only.
    double clock = 0;        // seconds since the start, across loops
    double lastShown = -1;   // pts of the picture on screen
    uint64_t shown = 0;
    uint64_t startFrame = 0; // Time::frameCount() when Play was called
    bool paused = false;
    bool finished = false;
    VoiceHandle stream;

    ~Playback() {
        // The worker uses the mutex and queues through a raw pointer, so it must end before they
        // are destroyed. The audio device may already be gone, hence the test below.
        if (worker.joinable()) {
            worker.request_stop();
            worker.join();
        }
        if (stream && AudioDevice::IsCreated()) AudioDevice::Get().Stop(stream);
    }

    static void Decode(compat::stop_token stop, Playback* p, std::unique_ptr<VideoDecoder> decoder) {
        VideoFrame frame;
        AudioChunk chunk;
        double offset = 0, end = 0;
        while (!stop.stop_requested()) {
            {
                std::unique_lock lock(p->mutex);
                // Waits while four pictures are queued, which keeps the decoder from running far
                // ahead. A false answer ends the worker without marking the run as ended.
                if (!compat::Wait(p->wake, lock, stop, [&] { return p->frames.size() < kFramesAhead; })) return;
                if (!p->spare.empty() && frame.rgba.empty()) {
                    frame.rgba = std::move(p->spare.back());
                    p->spare.pop_back();
                }
            }
            // Decoding runs outside the lock, so LateUpdate need not wait for it.
            switch (decoder->Next(frame, chunk)) {
                case VideoDecoder::Got::Video: {
                    frame.pts += offset;
                    end = std::max(end, frame.pts + p->frameStep);
                    std::lock_guard lock(p->mutex);
                    p->frames.push_back(std::move(frame));
                    frame = {};
                    break;
                }
                case VideoDecoder::Got::Audio: {
                    chunk.pts += offset;
                    if (p->info.audioChannels > 0 && p->info.audioRate > 0)
                        end = std::max(end, chunk.pts + static_cast<double>(chunk.samples.size()) /
                                                            p->info.audioChannels / p->info.audioRate);
                    std::lock_guard lock(p->mutex);
                    p->sound.push_back(std::move(chunk));
                    chunk = {};
                    break;
                }
                case VideoDecoder::Got::End: {
                    // The longer of the stated duration and what this loop decoded, so that loops
                    // do not overlap: with 10 stated and an end at 10.04, the next loop starts at
                    // 10.04 and its picture at 0.5 gets pts 10.54.
                    double loopLength = std::max(p->info.duration, end - offset);
                    // A zero length ends the run, as looping over nothing would spin without
                    // pause; so does a failed rewind.
                    bool again = p->looping && loopLength > 0 && decoder->Rewind();
                    std::lock_guard lock(p->mutex);
                    p->loopLength = loopLength;
                    if (!again) {
                        p->ended = true;
                        p->contentEnd = end;
                        return;
                    }
                    offset += loopLength;
                    break;
                }
            }
        }
    }
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() { playback_.reset(); }

void VideoPlayer::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("VideoPlayer on '%s' cannot play while it is disabled or its object inactive", GetName().c_str());
        return;
    }
    // A paused run resumes, a running one is left alone, and a finished one is replaced from the
    // start.
    if (playback_ && !playback_->finished) {
        if (playback_->paused) {
            playback_->paused = false;
            if (playback_->stream) AudioDevice::Get().Resume(playback_->stream);
            playback_->startFrame = Time::frameCount();
        }
        return;  // already playing
    }
    playback_.reset();
    if (!clip) return;  // a missing clip was reported when it failed to load

    auto decoder = std::make_unique<VideoDecoder>();
    std::string why;
    if (!decoder->Open(clip->file, &why)) {
        Log::Error("VideoPlayer on '%s': %s; the player has no clip now", GetName().c_str(), why.c_str());
        // With the clip gone, later calls return quietly instead of repeating the error.
        clip = nullptr;
        return;
    }
    auto p = std::make_unique<Playback>();
    p->info = decoder->info();
    if (p->info.frameRate > 0) p->frameStep = 1.0 / p->info.frameRate;
    p->loopLength = p->info.duration;
    p->looping = isLooping;
    p->startFrame = Time::frameCount();

    // The texture is kept between runs, so those who hold it see the next one too. If the size
    // matches, the old picture stays until the first new one.
    if (!texture_) texture_ = std::make_shared<Texture>();
    texture_->mipmaps = false;
    texture_->wrap = TextureWrap::Clamp;
    if (texture_->width != p->info.width || texture_->height != p->info.height) {
        // Black until the first picture, at the right size so layouts keep their aspect.
        texture_->width = p->info.width;
        texture_->height = p->info.height;
        texture_->pixels.assign(static_cast<size_t>(p->info.width) * p->info.height * 4, 0);
        for (size_t i = 3; i < texture_->pixels.size(); i += 4) texture_->pixels[i] = 255;
        texture_->MarkDirty();
    }
    Playback* raw = p.get();
    // Started last, when the fields it reads are set; raw stays valid because moving the
    // unique_ptr does not move the object.
    p->worker = compat::jthread(&Playback::Decode, raw, std::move(decoder));
    playback_ = std::move(p);
}

void VideoPlayer::Pause() {
    if (!playback_ || playback_->finished || playback_->paused) return;
    playback_->paused = true;
    if (playback_->stream) AudioDevice::Get().Pause(playback_->stream);
}

void VideoPlayer::Stop() { playback_.reset(); }

bool VideoPlayer::isPlaying() const { return playback_ && !playback_->finished && !playback_->paused; }
bool VideoPlayer::isPaused() const { return playback_ && !playback_->finished && playback_->paused; }

double VideoPlayer::time() const {
    if (!playback_) return 0;
    double loopLength = playback_->loopLength;
    if (isLooping && loopLength > 0) return std::fmod(playback_->clock, loopLength);
    return playback_->clock;
}

double VideoPlayer::length() const {
    if (playback_) {
        std::lock_guard lock(playback_->mutex);
        if (playback_->ended) return std::max(playback_->info.duration, playback_->contentEnd);
    }
    return clip ? clip->length : 0;
}

int VideoPlayer::width() const { return clip ? clip->width : 0; }
int VideoPlayer::height() const { return clip ? clip->height : 0; }
uint64_t VideoPlayer::frameCount() const { return playback_ ? playback_->shown : 0; }

std::shared_ptr<Texture> VideoPlayer::targetTexture() const { return texture_; }
void VideoPlayer::SetTargetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

void VideoPlayer::OnEnable() {
    if (playOnAwake && clip) Play();
}

void VideoPlayer::OnDisable() { Stop(); }
void VideoPlayer::OnDestroy() { Stop(); }

void VideoPlayer::LateUpdate() {
    Playback* p = playback_.get();
    if (!p || p->finished) return;
    // Comes before the pause test, so a change made while paused reaches the worker too.
    p->looping = isLooping;

    if (p->paused) return;

    std::unique_lock lock(p->mutex);
    // The clock starts with the first picture and does not count the frame Play came in.
    if (p->shown > 0 && Time::frameCount() != p->startFrame) {
        double target = p->clock + Time::unscaledDeltaTime();
        // Without skipping, the clock waits for the decoder: with the newest picture at 2.00 and a
        // step of 0.04 it stops at 2.04, and max keeps it from going back. Once decoding has ended
        // the limit is lifted, so sound longer than the pictures can play out.
        if (!skipOnDrop && !p->ended) {
            double newest = p->frames.empty() ? p->lastShown : p->frames.back().pts;
            target = std::min(target, std::max(p->clock, newest + p->frameStep));
        }
        p->clock = target;
    }

    // The latest picture that is due; the ones it overtakes go back unseen.
    VideoFrame due;
    bool have = false;
    // At clock 0.10 with pictures at 0.00, 0.04, 0.08 and 0.12 queued, 0.08 is shown and the two
    // before it give back their buffers. The first picture of a run is taken alone, whatever its
    // time.
    while (!p->frames.empty() && (p->frames.front().pts <= p->clock + 1e-4 || p->shown == 0)) {
        if (have) p->spare.push_back(std::move(due.rgba));
        due = std::move(p->frames.front());
        p->frames.pop_front();
        have = true;
        if (p->shown == 0) break;
    }
    std::vector<AudioChunk> sound;
    if (p->shown > 0 || have)
        while (!p->sound.empty() && p->sound.front().pts <= p->clock + kSoundAhead) {
            sound.push_back(std::move(p->sound.front()));
            p->sound.pop_front();
        }
    // The last picture keeps its full step on screen, as contentEnd includes it.
    bool done = p->ended && p->frames.empty() && p->clock >= p->contentEnd - 1e-6;
    if (have) p->wake.notify_one();
    lock.unlock();

    if (have && texture_) {
        if (due.width != texture_->width || due.height != texture_->height) {
            texture_->width = due.width;
            texture_->height = due.height;
        }
        // The swap leaves the texture's old buffer in due, which goes back to the worker for reuse
        // without copying pixels.
        std::swap(texture_->pixels, due.rgba);
        texture_->MarkDirty();
        p->lastShown = due.pts;
        p->shown++;
        std::lock_guard relock(p->mutex);
        p->spare.push_back(std::move(due.rgba));
    }
    auto& device = AudioDevice::Get();
    if (!sound.empty() && p->info.hasAudio && !p->stream)
        p->stream = device.OpenStream(p->info.audioChannels, p->info.audioRate);
    if (p->stream) {
        // Sound follows the AudioSource beside the player.
        AudioSource* src = gameObject->GetComponent<AudioSource>();
        // A volume of 0.5 under a master of 0.8 gives 0.4; it is set each frame so that changes
        // are heard while playing.
        float gain = src ? (src->mute ? 0.0f : std::clamp(src->volume, 0.0f, 1.0f)) : 1.0f;
        device.SetMix(p->stream, VoiceMix{.gain = gain * AudioListener::MasterVolume()});
        for (auto& c : sound)
            device.QueueStream(p->stream, c.samples.data(), c.samples.size() / static_cast<size_t>(p->info.audioChannels));
    }
    if (done) {
        p->finished = true;
        // The worker sets ended just before returning, so the join is short. The Playback stays,
        // so time and frameCount still answer until the next Play or Stop.
        if (p->worker.joinable()) p->worker.join();
        if (p->stream) device.Stop(p->stream);
        p->stream = {};
    }
}

}  // namespace eng
