// The room's reverb on the loopback device: a sound with a send leaves the room ringing after
// it has stopped, a dry one (the interface, music) does not, and a scene without a room (or a
// name that is no preset) is dry.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Reverb.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"

using namespace eng;

namespace {

// A tenth of a second of full noise: a handclap in the room.
std::shared_ptr<AudioClip> Clap() {
    std::vector<int16_t> s(4410);
    uint32_t x = 1;
    for (auto& v : s) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<int16_t>(static_cast<int32_t>(x >> 16) - 32768);
    }
    return AudioClip::FromSamples("clap", 1, 44100, std::move(s));
}

class ReverbTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::Init({.kind = AudioDeviceKind::Loopback});
        if (!AudioDevice::Get().reverbAvailable()) GTEST_SKIP() << "this OpenAL has no EFX";
    }
    void TearDown() override {
        if (AudioDevice::IsCreated()) AudioDevice::Get().SetReverb(nullptr);
    }
    // The loudest output over the frames from 0.25 s to 0.4 s after a clap of 0.1 s.
    float TailAfterClap(float send) {
        auto* s = GameObject::Create("clap")->AddComponent<AudioSource>();
        s->clip = Clap();
        s->reverbSend = send;
        s->Play();
        h.Seconds(0.25f);
        float tail = 0;
        for (int i = 0; i < 9; i++) {
            h.Frame();
            tail = std::max({tail, AudioDevice::Get().OutputPeak(0), AudioDevice::Get().OutputPeak(1)});
        }
        return tail;
    }
    Harness h;
};

TEST_F(ReverbTest, ASoundWithASendLeavesTheRoomRingingAndADryOneDoesNot) {
    ReverbSettings hall;
    bool dry = true;
    ASSERT_TRUE(FindReverbPreset("stoneroom", hall, dry));
    EXPECT_FALSE(dry);
    AudioDevice::Get().SetReverb(&hall);
    EXPECT_LT(TailAfterClap(0), 1e-4f) << "a dry sound rang on";
    EXPECT_GT(TailAfterClap(1), 0.01f) << "no reverb tail";
    AudioDevice::Get().SetReverb(nullptr);
    EXPECT_LT(TailAfterClap(1), 1e-4f) << "the room rang after it was made dry";
}

TEST(ReverbPresets, KnowTheRoomsByNameAndDryIsNone) {
    ReverbSettings r;
    bool dry = false;
    EXPECT_TRUE(FindReverbPreset("dry", r, dry));
    EXPECT_TRUE(dry);
    for (const std::string& name : ReverbPresetNames()) EXPECT_TRUE(FindReverbPreset(name, r, dry)) << name;
    ReverbSettings untouched;
    untouched.decayTime = 9;
    EXPECT_FALSE(FindReverbPreset("cathedral of noise", untouched, dry));
    EXPECT_FLOAT_EQ(untouched.decayTime, 9);
    ReverbSettings bath, padded;
    FindReverbPreset("bathroom", bath, dry);
    FindReverbPreset("paddedcell", padded, dry);
    EXPECT_GT(bath.decayTime, padded.decayTime * 5) << "a tiled bathroom rings far longer than a padded cell";
}

}  // namespace
