// Video clips and the video player: decoding into a texture on the game clock, sound through
// the audio device, refusing damaged files.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/asset/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/harness/Harness.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/audio/AudioTestSupport.h"

using namespace eng;
using audiotest::LogCapture;
using audiotest::MediaDir;

namespace {

// Two seconds at 25 pictures a second make 50 pictures, the number the playing test expects and
// the looping test has to pass.
const std::string kRed = "color=c=red:s=320x240:d=2:r=25";
const std::string kSine = "sine=f=440:d=2";

// Each test gets its own Harness, built with the fixture and so before SetUp starts the loopback
// device and makes the clip.
class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::Init({.kind = AudioDeviceKind::Loopback});
        audiotest::UseMediaRoots();
        ASSERT_TRUE(audiotest::MakeVideo(MediaDir() + "/Videos/red.mp4", kRed, kSine)) << "ffmpeg failed";
    }
    // Runs game frames until `done` or ten real seconds; the decoder works on its own thread.
    bool FramesUntil(const std::function<bool()>& done) {
        // The limit is real time, not game time, so a decoder that never delivers fails the test
        // instead of hanging it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested first, so one that already holds runs no frame, and one met by
        // the last frame still counts after the deadline.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            h.Frame();
            // Game frames can run far faster than real time; the short sleep leaves the decoder
            // thread time to deliver.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // The object stays inactive until every field is set, so activation finds playOnAwake off and
    // the clip in place, and playing starts when a test calls Play.
    VideoPlayer* MakePlayer(const std::string& clipPath) {
        GameObject* go = GameObject::Create("videoPlayer");
        go->SetActive(false);
        auto* vp = go->AddComponent<VideoPlayer>();
        vp->playOnAwake = false;
        vp->skipOnDrop = false;  // every picture, whatever the machine's speed
        vp->clip = Resources::Load<VideoClip>(clipPath);
        go->SetActive(true);
        return vp;
    }
    Harness h;
};

TEST_F(VideoTest, ClipReportsSizeLengthAndSound) {
    auto clip = Resources::Load<VideoClip>("Videos/red");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "red");
    EXPECT_EQ(clip->width, 320);
    EXPECT_EQ(clip->height, 240);
    EXPECT_NEAR(clip->length, 2.0, 0.1);
    EXPECT_NEAR(clip->frameRate, 25, 0.01);
    EXPECT_TRUE(clip->hasAudio);
}

TEST_F(VideoTest, PlaysRedFramesIntoTheTextureForTheClipsDuration) {
    VideoPlayer* vp = MakePlayer("Videos/red");
    ASSERT_TRUE(vp->clip);
    EXPECT_EQ(vp->width(), 320);
    vp->Play();
    // Play returns before a picture is sure to be there, so the texture is examined once one has
    // been counted.
    ASSERT_TRUE(FramesUntil([&] { return vp->frameCount() > 0; }));
    auto tex = vp->targetTexture();
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->width, 320);
    ASSERT_EQ(tex->height, 240);
    ASSERT_EQ(tex->pixels.size(), 320u * 240 * 4);
    // The first, middle and last pixels, at byte offsets 0, 153600 and 307196 of 307200, so a
    // partly filled texture shows. Colours may be off by 4 because the video coding is lossy;
    // alpha must be exact.
    for (size_t at : {size_t{0}, tex->pixels.size() / 2, tex->pixels.size() - 4}) {
        EXPECT_NEAR(tex->pixels[at + 0], 255, 4);
        EXPECT_NEAR(tex->pixels[at + 1], 0, 4);
        EXPECT_NEAR(tex->pixels[at + 2], 0, 4);
        EXPECT_EQ(tex->pixels[at + 3], 255);
    }
    EXPECT_TRUE(vp->isPlaying());

    // The peak is gathered on every frame up to the end, since a single reading could fall on a
    // quiet moment or after the sound stopped.
    float loudest = 0;
    ASSERT_TRUE(FramesUntil([&] {
        loudest = std::max(loudest, AudioDevice::Get().OutputPeak(0));
        return !vp->isPlaying();
    }));
    // A clip that runs out leaves the time at its end; only Stop, tested below, takes it back to
    // 0.
    EXPECT_NEAR(vp->time(), 2.0, 0.05);
    EXPECT_NEAR(vp->length(), 2.0, 0.05);
    EXPECT_EQ(vp->frameCount(), 50u);  // 2 s at 25 fps, none dropped
    EXPECT_GT(loudest, 0.05f);         // the sine track was heard
}

TEST_F(VideoTest, PauseHoldsTheClockAndStopRewinds) {
    VideoPlayer* vp = MakePlayer("Videos/red");
    vp->Play();
    ASSERT_TRUE(FramesUntil([&] { return vp->time() >= 0.5; }));
    vp->Pause();
    EXPECT_TRUE(vp->isPaused());
    EXPECT_FALSE(vp->isPlaying());
    double at = vp->time();
    h.Frames(30);
    // Exact equality, because a paused clock must not move at all in 30 frames.
    EXPECT_DOUBLE_EQ(vp->time(), at);
    vp->Play();
    EXPECT_TRUE(vp->isPlaying());
    ASSERT_TRUE(FramesUntil([&] { return vp->time() > at + 0.2; }));
    vp->Stop();
    EXPECT_FALSE(vp->isPlaying());
    EXPECT_EQ(vp->time(), 0);
}

TEST_F(VideoTest, LoopingPlaysPastTheEndAndWrapsTheTime) {
    VideoPlayer* vp = MakePlayer("Videos/red");
    vp->isLooping = true;
    vp->Play();
    // The clip has 50 pictures, so the 60th belongs to the second pass, about 0.4 s into it. A
    // time that did not wrap would read about 2.4 and fail the check below.
    ASSERT_TRUE(FramesUntil([&] { return vp->frameCount() >= 60; }));
    EXPECT_TRUE(vp->isPlaying());
    EXPECT_LT(vp->time(), 1.0);
}

TEST_F(VideoTest, MutedAudioSourceSilencesTheSoundTrack) {
    VideoPlayer* vp = MakePlayer("Videos/red");
    // The source is added to the player's own object before Play, and its mute flag governs the
    // clip's sound.
    auto* sound = vp->gameObject->AddComponent<AudioSource>();
    sound->mute = true;
    vp->Play();
    h.Frames(4);  // what the previous test played has faded out
    float loudest = 0;
    ASSERT_TRUE(FramesUntil([&] {
        loudest = std::max(loudest, AudioDevice::Get().OutputPeak(0));
        return vp->time() >= 1.0;
    }));
    EXPECT_LT(loudest, 1e-3f);
    sound->mute = false;
    // Wait for the sound, not for a number of frames: under load the mixer may lag a few.
    float after = 0;
    // The result is not needed: if the sound never returns, the peak stays low and the check below
    // fails. About a second of the clip is left when the mute is lifted.
    FramesUntil([&] {
        after = std::max(after, AudioDevice::Get().OutputPeak(0));
        return after > 0.05f;
    });
    EXPECT_GT(after, 0.05f);
}

TEST_F(VideoTest, OtherContainersAndCodecsDecode) {
    struct Case {
        const char* file;
        const char* codec;
    };
    const Case cases[] = {{"blue.webm", "libvpx-vp9"}, {"blue.ogv", "libtheora"}, {"blue.mkv", "libx264"}};
    for (const auto& c : cases) {
        std::string file = MediaDir() + "/Videos/" + c.file;
        ASSERT_TRUE(audiotest::MakeVideo(file, "color=c=blue:s=64x48:d=0.5:r=10", "", c.codec)) << c.file;
        VideoDecoder d;
        std::string why;
        ASSERT_TRUE(d.Open(file, &why)) << why;
        VideoFrame f;
        AudioChunk a;
        // The very first call must deliver a picture, with the size and colour already filled in.
        ASSERT_EQ(d.Next(f, a), VideoDecoder::Got::Video) << c.file;
        EXPECT_EQ(f.width, 64);
        // Byte 2 is blue and byte 0 is red, so a swapped channel order would fail here.
        EXPECT_NEAR(f.rgba[2], 255, 4) << c.file;  // blue
        EXPECT_NEAR(f.rgba[0], 0, 4) << c.file;
    }
}

// Damaged files are refused when loaded, with an error naming the file; nothing crashes.
TEST_F(VideoTest, DamagedVideosAreRefusedWithAMessageNamingThem) {
    std::string good = audiotest::ReadBytes(MediaDir() + "/Videos/red.mp4");
    // Makes sure that half of the file is still a real piece of video and not a few stray bytes.
    ASSERT_GT(good.size(), 1000u);
    std::string noise(4096, '\0');
    // A multiplicative hash of the index gives the same noise on every run, so a failure can be
    // repeated.
    for (size_t i = 0; i < noise.size(); i++) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last case is a playlist under a video's name that points at another file; it must be
    // refused, not followed.
    const Case cases[] = {
        {"text.mp4", "not a video"},
        {"noise.mkv", noise},
        {"empty.webm", ""},
        {"half.mp4", good.substr(0, good.size() / 2)},
        {"playlist.mp4", "#EXTM3U\n#EXTINF:1,\nfile:///etc/hostname\n"},
    };
    for (const auto& c : cases) {
        std::string file = MediaDir() + "/Videos/bad_" + c.name;
        audiotest::WriteBytes(file, c.bytes);
        // A fresh capture for each case, so a message from an earlier file cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_FALSE(VideoClip::LoadFromFile(file)) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, file)) << c.name;
    }
}

TEST_F(VideoTest, AClipThatCannotBeOpenedLeavesThePlayerWithoutAClip) {
    VideoPlayer* vp = MakePlayer("Videos/red");
    // A copy is changed, because the loaded clip may be shared with whoever else asks Resources
    // for it.
    auto broken = std::make_shared<VideoClip>(*vp->clip);
    broken->file = MediaDir() + "/Videos/gone_missing.mp4";  // vanished since it was loaded
    vp->clip = broken;
    LogCapture log;
    // The failure shows only here, when the file is opened. Play must drop the clip and log an
    // error with both the file and the object's name.
    vp->Play();
    EXPECT_FALSE(vp->clip);
    EXPECT_FALSE(vp->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "gone_missing.mp4", "videoPlayer"));
    // Frames after the failure must run through with no clip set.
    h.Frames(3);
}

TEST_F(VideoTest, DestroyingAPlayingPlayerStopsItsDecoder) {
    VideoPlayer* vp = MakePlayer("Videos/red");
    // Looping keeps the clip from ending by itself, so the player is certainly still at work when
    // it is destroyed.
    vp->isLooping = true;
    vp->Play();
    ASSERT_TRUE(FramesUntil([&] { return vp->frameCount() > 3; }));
    DestroyImmediate(vp->gameObject);
    h.Frames(2);
    // The sound's voice must have gone back to the device, although nobody called Stop.
    EXPECT_EQ(AudioDevice::Get().voicesInUse(), 0);
}

}  // namespace
