// The generated sounds and music: every name the game plays resolves to a clip under the
// build's Voices/ folder, of a plausible length and level, unclipped, and the loops join
// their end to their start without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/asset/Resources.h"
#include "engine/audio/AudioClip.h"

namespace {

enum class Kind { Effect, AmbientLoop, Music };

struct Expected {
    const char* name;
    Kind kind;
};

// Every sound name of the audio manager and the three pieces of music.
const Expected kVoices[] = {
    {"step", Kind::Effect},        {"get", Kind::Effect},          {"use", Kind::Effect},
    {"finish", Kind::Effect},      {"button", Kind::Effect},       {"error", Kind::Effect},
    {"physPassLock", Kind::Effect}, {"move", Kind::Effect},        {"openGate", Kind::Effect},
    {"closeDoor", Kind::Effect},   {"openChouTi", Kind::Effect},   {"fire", Kind::AmbientLoop},
    {"lazha", Kind::Effect},       {"lashuizha", Kind::Effect},    {"dianju", Kind::Effect},
    {"dianzuan", Kind::Effect},    {"daziji", Kind::Effect},       {"BGM", Kind::Music},
    {"selectLevel", Kind::Music},  {"bgm_in", Kind::Music},
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

struct Limits {
    double minSeconds, maxSeconds;
    double minRmsDb, maxRmsDb;  // gated RMS, see GatedRmsDb
};

Limits LimitsFor(Kind kind) {
    switch (kind) {
        case Kind::Effect: return {0.05, 4.0, -26.0, -12.0};
        case Kind::AmbientLoop: return {8.0, 15.0, -28.0, -14.0};
        case Kind::Music: return {60.0, 120.0, -26.0, -16.0};
    }
    return {};
}

// Music is streamed when the game plays it; these checks want all of its samples.
std::shared_ptr<eng::AudioClip> LoadWhole(const std::string& path) {
    auto clip = eng::Resources::Load<eng::AudioClip>(path);
    if (!clip || !clip->streamed()) return clip;
    auto reader = clip->OpenReader();
    if (!reader) return nullptr;
    std::vector<int16_t> all(size_t(clip->frameCount()) * size_t(clip->channels));
    size_t got = reader->Read(all.data(), size_t(clip->frameCount()));
    all.resize(got * size_t(clip->channels));
    return eng::AudioClip::FromSamples(clip->name, clip->channels, clip->sampleRate, std::move(all));
}

float Sample(const eng::AudioClip& c, size_t frame, int channel) {
    return float(c.samples[frame * size_t(c.channels) + size_t(channel)]) / 32768.f;
}

// RMS over the sounding 50 ms blocks only (those above -60 dBFS and within 12 dB of their
// mean), so a short click is judged by its sound rather than the silence round it.
double GatedRmsDb(const eng::AudioClip& c) {
    const size_t frames = size_t(c.frameCount()), block = size_t(c.sampleRate / 20);
    std::vector<double> powers;
    for (size_t start = 0; start < frames; start += block) {
        double sum = 0;
        size_t end = std::min(frames, start + block);
        for (size_t i = start; i < end; ++i)
            for (int ch = 0; ch < c.channels; ++ch) sum += double(Sample(c, i, ch)) * Sample(c, i, ch);
        powers.push_back(sum / double((end - start) * size_t(c.channels)));
    }
    auto mean = [&](double gate) {
        double s = 0;
        int n = 0;
        for (double p : powers)
            if (p > gate) s += p, ++n;
        return n ? s / n : 0.0;
    };
    double first = mean(1e-6);
    if (first <= 0) return -120;
    return 10 * std::log10(mean(std::max(1e-6, first * std::pow(10.0, -1.2))));
}

double LargestStep(const eng::AudioClip& c, size_t from, size_t count) {
    // consecutive frames, wrapping round the end of the clip
    const size_t frames = size_t(c.frameCount());
    double largest = 0;
    for (size_t k = 0; k < count; ++k)
        for (int ch = 0; ch < c.channels; ++ch) {
            size_t a = (from + k) % frames, b = (from + k + 1) % frames;
            largest = std::max(largest, double(std::fabs(Sample(c, b, ch) - Sample(c, a, ch))));
        }
    return largest;
}

class Voices : public ::testing::TestWithParam<Expected> {};

TEST_P(Voices, ResolvesToAGeneratedClipOfPlausibleLengthAndLevel) {
    const Expected& e = GetParam();
    const std::string path = std::string("Voices/") + e.name;
    auto file = eng::Resources::FindFile(path, eng::AudioClip::Extensions());
    ASSERT_TRUE(file) << path << " does not resolve";
    EXPECT_EQ(*file, std::string(ROOMLOCK_BUILD_DIR) + "/assets/" + path + ".ogg");
    auto clip = LoadWhole(path);
    ASSERT_TRUE(clip) << path << " does not load";
    ASSERT_GT(clip->frameCount(), 0);

    const Limits lim = LimitsFor(e.kind);
    EXPECT_GE(clip->length(), lim.minSeconds) << e.name;
    EXPECT_LE(clip->length(), lim.maxSeconds) << e.name;
    const double rms = GatedRmsDb(*clip);
    EXPECT_GE(rms, lim.minRmsDb) << e.name;
    EXPECT_LE(rms, lim.maxRmsDb) << e.name;

    // clipped samples decode at full scale; our ceiling leaves a decibel of headroom
    size_t clipped = 0;
    double mean = 0;
    for (int16_t s : clip->samples) {
        clipped += s >= 32767 || s <= -32767;
        mean += s / 32768.0;
    }
    EXPECT_EQ(clipped, 0u) << e.name;
    EXPECT_LT(std::fabs(mean / double(clip->samples.size())), 0.01) << e.name << " carries a DC offset";
}

class Loops : public ::testing::TestWithParam<Expected> {};

TEST_P(Loops, JoinTheirEndToTheirStartSmoothly) {
    const Expected& e = GetParam();
    auto clip = LoadWhole(std::string("Voices/") + e.name);
    ASSERT_TRUE(clip);
    const size_t frames = size_t(clip->frameCount()), window = size_t(clip->sampleRate / 50);  // 20 ms
    ASSERT_GT(frames, 4 * window);
    // a loop of whole milliseconds decodes to exactly that many frames: the encoder's padding
    // would otherwise play as a gap at every turn
    EXPECT_EQ(frames * 1000 % size_t(clip->sampleRate), 0u) << e.name << " decodes to " << frames << " frames";
    // the jump from the last frame to the first is no larger than the steps beside it
    const double seam = LargestStep(*clip, frames - 1, 1);
    const double before = LargestStep(*clip, frames - 1 - window, window - 1);
    const double after = LargestStep(*clip, 0, window);
    EXPECT_LE(seam, std::max(0.02, 1.5 * std::max(before, after))) << e.name;
    // music has no hard transients: nothing near the seam steps more than a small amount
    if (e.kind == Kind::Music) {
        EXPECT_LT(LargestStep(*clip, frames - window, 2 * window), 0.08) << e.name;
    }
    // and no silent gap anywhere (every 50 ms block sounds)
    const size_t block = size_t(clip->sampleRate / 20);
    for (size_t start = 0; start + block <= frames; start += block) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i)
            for (int ch = 0; ch < clip->channels; ++ch) sum += double(Sample(*clip, i, ch)) * Sample(*clip, i, ch);
        ASSERT_GT(10 * std::log10(sum / double(block * size_t(clip->channels)) + 1e-12), -50.0)
            << e.name << " goes silent at " << double(start) / clip->sampleRate << " s";
    }
}

std::string NameOf(const ::testing::TestParamInfo<Expected>& info) { return info.param.name; }

std::vector<Expected> LoopingVoices() {
    std::vector<Expected> loops;
    for (const Expected& e : kVoices)
        if (e.kind != Kind::Effect) loops.push_back(e);
    return loops;
}

INSTANTIATE_TEST_SUITE_P(AudioContent, Voices, ::testing::ValuesIn(kVoices), NameOf);
INSTANTIATE_TEST_SUITE_P(AudioContent, Loops, ::testing::ValuesIn(LoopingVoices()), NameOf);

}  // namespace
