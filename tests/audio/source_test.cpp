// Audio sources on the silent loopback device, driven by harness frames.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/frame/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "tests/audio/AudioTestSupport.h"

using namespace eng;
using audiotest::LogCapture;

namespace {

// A clip of `seconds` of a 0.5-amplitude 440 Hz sine, made in memory.
std::shared_ptr<AudioClip> Tone(double seconds, int rate = 44100) {
    // The sample count is cut to a whole number: 0.25 s at 44100 gives 11025 samples.
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    // 16384 is half of the 16-bit range of 32768, which gives the 0.5 amplitude the output peak
    // checks build on.
    for (size_t i = 0; i < s.size(); i++) s[i] = static_cast<int16_t>(16384 * std::sin(2 * M_PI * 440 * i / rate));
    return AudioClip::FromSamples("tone", 1, rate, std::move(s));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioDevice::Init({.kind = AudioDeviceKind::Loopback}); }
    // Returns a source that is set up but not started. The pointer is not owning: it is valid only
    // while the game object lives, so tests that destroy the object must not use it afterwards.
    AudioSource* MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    AudioDevice& device() { return AudioDevice::Get(); }
    Harness h;  // 60 frames a second
};

TEST_F(AudioSourceTest, TheTestsRunOnTheLoopbackDevice) {
    EXPECT_EQ(device().kind(), AudioDeviceKind::Loopback);
    EXPECT_GE(device().voiceCount(), 32);
}

// A one-second clip plays for exactly sixty 1/60 s frames, counted from the frame after Play.
TEST_F(AudioSourceTest, NonLoopingClipStopsPlayingWhenItsLengthHasPassed) {
    AudioSource* s = MakeSource("a", Tone(1.0));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    // 59 frames bring the clock to 59/60 s, about 0.983, just short of the end. The sixtieth
    // reaches 1.0, which must both end playback and give the voice back.
    h.Frames(59);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 59.0 / 60, 1e-4);
    h.Frame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device().voicesInUse(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndUnPauseContinues) {
    AudioSource* s = MakeSource("a", Tone(1.0));
    s->Play();
    h.Frames(30);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Two seconds pass here, twice the clip's length, so a clock that kept running would show. The
    // time must still be the 30/60 = 0.5 s reached before the pause.
    h.Frames(120);
    EXPECT_NEAR(s->time(), 0.5, 1e-4);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // 0.5 s plus 29 frames is 59/60 s, still playing; one more frame completes the second.
    h.Frames(29);
    EXPECT_TRUE(s->isPlaying());
    h.Frame();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayContinuesAPausedSourceAndRestartsAPlayingOne) {
    AudioSource* s = MakeSource("a", Tone(1.0));
    s->Play();
    h.Frames(30);
    s->Pause();
    // The same call has two meanings: on a paused source it resumes at 0.5 s, while the second
    // Play below finds the source already playing and starts over at 0.
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, 1e-4);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, StopRewindsAndSetTimeMovesThePlayhead) {
    AudioSource* s = MakeSource("a", Tone(1.0));
    s->Play();
    h.Frames(20);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    h.Frames(5);
    EXPECT_FLOAT_EQ(s->time(), 0);

    s->SetTime(0.75f);  // while stopped: where the next Play starts
    s->Play();
    EXPECT_NEAR(s->time(), 0.75, 1e-6);
    // From 0.75 s, 14 frames reach about 0.983 s and the fifteenth reaches 1.0, the end of the
    // clip.
    h.Frames(14);
    EXPECT_TRUE(s->isPlaying());
    h.Frames(1);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0);  // used once
    // On a playing source the move takes effect at once: 0.9 s plus 6 frames of 1/60 s is 1.0, so
    // the clip ends.
    s->SetTime(0.9f);
    h.Frames(6);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndPlaysOn) {
    AudioSource* s = MakeSource("a", Tone(0.5));
    s->loop = true;
    s->Play();
    h.Frames(75);  // 1.25 s
    EXPECT_TRUE(s->isPlaying());
    // 1.25 s is two full passes of 0.5 s plus 0.25 s into the third.
    EXPECT_NEAR(s->time(), 0.25, 1e-3);
    s->loop = false;  // the current pass finishes, then it stops
    // The third pass has 0.25 s left, which is exactly 15 frames.
    h.Frames(15);
    EXPECT_FALSE(s->isPlaying());
}

// A streamed clip sounds frame for frame like the same clip decoded whole, loops past its end
// without a gap, seeks, and stops at its end when not looping.
TEST_F(AudioSourceTest, AStreamedClipPlaysLikeTheDecodedOne) {
    std::string file = audiotest::MediaDir() + "/Voices/stream.ogg";
    ASSERT_TRUE(audiotest::MakeOgg(file, 1.5, 1));
    auto decoded = AudioClip::LoadFromFile(file);
    // streamAbove is shared by all clips, so its value is saved and put back right after the load.
    // With the limit at 1.0 the 1.5 s file is streamed, while the load above used the normal limit
    // and decoded it whole; the assertion below confirms both.
    double before = AudioClip::streamAbove;
    AudioClip::streamAbove = 1.0;
    auto streamed = AudioClip::LoadFromFile(file);
    AudioClip::streamAbove = before;
    ASSERT_TRUE(decoded && streamed && streamed->streamed() && !decoded->streamed());
    // Plays a clip in a loop and records the left output peak of each frame. At 1.5 s a pass takes
    // 90 frames, so the 120 frames include one wrap. The frames after Stop keep the first clip's
    // sound out of the second recording.
    auto peaks = [&](const std::shared_ptr<AudioClip>& clip) {
        AudioSource* s = MakeSource("music", clip);
        s->loop = true;
        s->Play();
        std::vector<float> out;
        for (int i = 0; i < 120; i++) {  // 2 s: past the end and around again
            h.Frame();
            out.push_back(device().OutputPeak(0));
        }
        EXPECT_TRUE(s->isPlaying());
        s->Stop();
        h.Frames(5);
        return out;
    };
    std::vector<float> a = peaks(decoded), b = peaks(streamed);
    ASSERT_EQ(a.size(), b.size());
    // Frame 0 is left out, so the comparison covers frames 1 to 119, the wrap included.
    for (size_t i = 1; i < a.size(); i++) {
        EXPECT_GT(b[i], 0.2f) << "frame " << i << ": the stream never runs dry";
        EXPECT_NEAR(a[i], b[i], 0.02f) << "frame " << i;
    }

    AudioSource* s = MakeSource("once", streamed);
    s->Play();
    h.Frames(30);
    // The seek is made while playing. Ten frames later the playhead is near 1.42 s and must still
    // sound; ten more would take it to 1.58 s, past the 1.5 s end.
    s->SetTime(1.25f);
    h.Frames(10);
    EXPECT_GT(device().OutputPeak(0), 0.2f) << "plays on after a seek";
    h.Frames(10);
    EXPECT_FALSE(s->isPlaying());
    h.Frames(3);
    EXPECT_LT(device().OutputPeak(0), 1e-3f) << "silent after its end";
    EXPECT_EQ(device().voicesInUse(), 0);
}

TEST_F(AudioSourceTest, SoundRunsOnUnscaledTimeAndPitchSpeedsItUp) {
    Time::SetTimeScale(0);
    AudioSource* slow = MakeSource("paused game", Tone(0.5));
    AudioSource* fast = MakeSource("fast", Tone(0.5));
    fast->pitch = 2;
    slow->Play();
    fast->Play();
    // 15 frames are 0.25 s of real time. The normal source is halfway through its 0.5 s, while at
    // pitch 2 the other has used up its whole clip. With the time scale at 0, a clock on scaled
    // time would not have moved at all.
    h.Frames(15);
    EXPECT_TRUE(slow->isPlaying());
    EXPECT_NEAR(slow->time(), 0.25, 1e-4);
    EXPECT_FALSE(fast->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesTheOutputWithoutStoppingTheClock) {
    AudioSource* s = MakeSource("a", Tone(2.0));
    s->Play();
    h.Frames(3);
    EXPECT_GT(device().OutputPeak(0), 0.1f);
    s->mute = true;
    h.Frames(4);  // OpenAL fades a gain change over a frame or two, against clicks
    EXPECT_TRUE(s->isPlaying());
    // The source's own gain is 0 as soon as it is computed, whereas the device output checked next
    // needs the extra frames to fall silent.
    EXPECT_FLOAT_EQ(s->currentGain(), 0);
    EXPECT_LT(device().OutputPeak(0), 1e-3f);
    EXPECT_LT(device().OutputPeak(1), 1e-3f);
    s->mute = false;
    h.Frames(3);
    EXPECT_GT(device().OutputPeak(0), 0.1f);
}

TEST_F(AudioSourceTest, SixtyFourSourcesPlayAtOnceEachOnItsOwnVoice) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 64; i++) sources.push_back(MakeSource("s" + std::to_string(i), Tone(0.5)));
    for (auto* s : sources) {
        // The 64 tones are identical and start together, so their peaks add up. A volume of 1/64
        // each keeps the sum at about the level of one tone.
        s->volume = 1.0f / 64;
        s->Play();
    }
    h.Frames(2);
    // Passing needs a pool of at least 64 voices, since each source must hold its own.
    EXPECT_EQ(device().voicesInUse(), 64);
    EXPECT_TRUE(std::all_of(sources.begin(), sources.end(), [](AudioSource* s) { return s->isPlaying(); }));
    EXPECT_GT(device().OutputPeak(0), 0.1f);
    h.Frames(28);
    EXPECT_TRUE(std::none_of(sources.begin(), sources.end(), [](AudioSource* s) { return s->isPlaying(); }));
    EXPECT_EQ(device().voicesInUse(), 0);
}

// Past the pool the oldest one-shot loses its voice (said once); everyone's clock runs on.
TEST_F(AudioSourceTest, MoreSoundsThanVoicesStealTheOldestOneShotAndSaySoOnce) {
    LogCapture log;
    // With the looping source this makes nine sounds more than there are voices. The looping one
    // starts first, so choosing a victim by age alone would take its voice.
    int n = device().voiceCount() + 8;
    AudioSource* looping = MakeSource("music", Tone(1.0));
    looping->loop = true;
    looping->Play();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < n; i++) {
        sources.push_back(MakeSource("s" + std::to_string(i), Tone(1.0)));
        sources.back()->Play();
    }
    h.Frames(2);
    EXPECT_EQ(device().voicesInUse(), device().voiceCount());
    // Sources that lost their voice still count as playing, because isPlaying follows the clock
    // and not the voice.
    EXPECT_TRUE(std::all_of(sources.begin(), sources.end(), [](AudioSource* s) { return s->isPlaying(); }));
    EXPECT_EQ(log.Count("sounds at once"), 1);
    // 62 frames in total take the 1 s clips past their end, with or without a voice, while the
    // loop goes on.
    h.Frames(60);
    EXPECT_TRUE(looping->isPlaying());  // never the looping one
    EXPECT_TRUE(std::none_of(sources.begin(), sources.end(), [](AudioSource* s) { return s->isPlaying(); }));
}

TEST_F(AudioSourceTest, DisabledDeactivatedOrDestroyedSourcesStopAtOnce) {
    struct Case {
        const char* what;
        std::function<void(AudioSource*)> act;
    };
    const Case cases[] = {
        {"disabled", [](AudioSource* s) { s->SetEnabled(false); }},
        {"deactivated", [](AudioSource* s) { s->gameObject->SetActive(false); }},
        {"destroyed", [](AudioSource* s) { DestroyImmediate(s->gameObject); }},
    };
    for (const auto& c : cases) {
        AudioSource* s = MakeSource(c.what, Tone(1.0));
        s->Play();
        h.Frame();
        // Exactly one voice also shows that the previous case left none behind.
        ASSERT_EQ(device().voicesInUse(), 1) << c.what;
        c.act(s);
        // Checked before another frame runs, so the voice must be released inside the call itself.
        // After the destroyed case s dangles, hence only the device is asked.
        EXPECT_EQ(device().voicesInUse(), 0) << c.what;
        h.Frame();
    }
    LogCapture log;
    AudioSource* off = MakeSource("off", Tone(1.0));
    off->SetEnabled(false);
    off->Play();
    EXPECT_FALSE(off->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "off", "disabled"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceBecomesEnabled) {
    GameObject* go = GameObject::Create("music");
    // Inactive before the component is added, so the clip and playOnAwake are in place by the time
    // the source first becomes enabled.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Tone(1.0);
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopWithIt) {
    AudioSource* s = MakeSource("a", Tone(0.25));
    s->Play();
    s->PlayOneShot(Tone(0.5), 0.5f);
    s->PlayOneShot(Tone(0.5));
    h.Frame();
    EXPECT_EQ(device().voicesInUse(), 3);
    // 16 frames in all are about 0.267 s: past the 0.25 s clip but well within the 0.5 s shots.
    // isPlaying therefore has to count one-shots as well.
    h.Frames(15);  // the clip has ended, the shots play on
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(device().voicesInUse(), 2);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device().voicesInUse(), 0);

    LogCapture log;
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayOneShot"));
}

TEST_F(AudioSourceTest, AssigningAnotherClipStopsTheOneThatPlays) {
    AudioSource* s = MakeSource("a", Tone(1.0));
    s->Play();
    s->clip = Tone(1.0);
    // The change of clip is checked after a frame has passed. The new clip does not start by
    // itself; it waits for the next Play.
    h.Frame();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

// Blend 0 is plain 2D; blend 1 attenuates by distance (minDistance / d, held beyond
// maxDistance) and pans by direction from the listener's ears.
TEST_F(AudioSourceTest, SpatialBlendMixesTwoDAndThreeDAgainstTheListener) {
    GameObject* cam = GameObject::Create("Camera");
    auto* ears = cam->AddComponent<AudioListener>();
    struct Case {
        Vec3 at;
        float blend;
        float listenerYaw;  // degrees
        float gain, pan;
    };
    // At 5 units the full 3D gain is 1/5 = 0.2; blend 0.5 lies halfway between that and 1, giving
    // 0.6, and halves the pan. At 0.5 units the gain is held at 1, and at 100 units it stays at
    // the 1/50 of maxDistance. Turning the listener by 180 degrees moves a source from the right
    // ear to the left; turned by 90 it faces +x, so a source at +z is on its left.
    const Case cases[] = {
        {{5, 0, 0}, 0, 0, 1, 0},         {{5, 0, 0}, 1, 0, 0.2f, 1},     {{5, 0, 0}, 0.5f, 0, 0.6f, 0.5f},
        {{-2, 0, 0}, 1, 0, 0.5f, -1},    {{0, 0, 0.5f}, 1, 0, 1, 0},     {{0, 0, 100}, 1, 0, 1.0f / 50, 0},
        {{5, 0, 0}, 1, 180, 0.2f, -1},   {{0, 0, 4}, 1, 90, 0.25f, -1},
    };
    for (const auto& c : cases) {
        cam->transform()->SetEulerAngles({0, c.listenerYaw, 0});
        AudioSource* s = MakeSource("s", Tone(1.0));
        s->spatialBlend = c.blend;
        s->transform->SetPosition(c.at);
        s->Play();
        h.Frame();
        EXPECT_NEAR(s->currentGain(), c.gain, 1e-4) << c.at.x << "," << c.at.z << " blend " << c.blend;
        EXPECT_NEAR(s->currentPan(), c.pan, 1e-4) << c.at.x << "," << c.at.z << " blend " << c.blend;
        DestroyImmediate(s->gameObject);
    }

    // And the output is louder on the side the source is on.
    cam->transform()->SetEulerAngles({0, 0, 0});
    AudioSource* right = MakeSource("right", Tone(1.0));
    right->spatialBlend = 1;
    // At distance 1 there is no attenuation, so the gain checked below is the listener's volume
    // alone.
    right->transform->SetPosition({1, 0, 0});
    right->Play();
    h.Frames(3);
    EXPECT_GT(device().OutputPeak(1), 2 * device().OutputPeak(0));

    ears->volume = 0.5f;
    h.Frame();
    EXPECT_NEAR(right->currentGain(), 0.5f, 1e-4);
    // Destroying the camera takes the listener along, and ears must not be used from here on. Its
    // 0.5 volume goes too, which is why the gain returns to 1.
    DestroyImmediate(cam);
    h.Frame();
    EXPECT_NEAR(right->currentGain(), 1, 1e-4);  // without ears a 3D source plays as 2D
    EXPECT_NEAR(right->currentPan(), 0, 1e-4);
}

TEST_F(AudioSourceTest, WorldResetStopsEveryVoice) {
    // Clips of 5 s cannot end by themselves within the single frame run here, so only the reset
    // can free the voices.
    MakeSource("a", Tone(5.0))->Play();
    MakeSource("b", Tone(5.0))->Play();
    h.Frame();
    EXPECT_EQ(device().voicesInUse(), 2);
    Engine::ResetWorld();
    EXPECT_EQ(device().voicesInUse(), 0);
}

// Uses no fixture, since the registry is asked directly and needs neither a device nor a running
// world.
TEST(AudioComponents, AreRegisteredWithTheirSceneFields) {
    const auto* source = ComponentRegistry::Find("AudioSource");
    // Has to stop the test on failure, because the pointer is dereferenced in the loop below.
    ASSERT_TRUE(source);
    // These strings are the names the fields are registered under, so renaming one in the
    // registration breaks this check.
    for (const char* f : {"clip", "loop", "mute", "playOnAwake", "volume", "pitch", "spatialBlend", "minDistance", "maxDistance"})
        EXPECT_TRUE(ComponentRegistry::FindField(*source, f)) << f;
    const auto* listener = ComponentRegistry::Find("AudioListener");
    ASSERT_TRUE(listener);
    EXPECT_TRUE(ComponentRegistry::FindField(*listener, "volume"));
}

}  // namespace
