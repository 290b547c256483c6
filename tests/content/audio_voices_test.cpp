// The sounds of the sound table (assets/Audio/Sounds.json, the one the audio manager reads)
// as they are built: every file of every take resolves under the build's Voices/ folder,
// decodes, sounds (not silent), is centred (no DC offset) and unclipped; effects peak under
// -1 dBFS and start and end without a step; loops join their end to their start without a
// click; music and ambience beds share one integrated loudness (EBU R128).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Reverb.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundTable.h"
#include "tools/audiogen/Loudness.h"

namespace {

using game::SoundKind;

struct Clip {
    std::string file;  // under Voices/
    SoundKind kind;
    bool loops;
};

void PrintTo(const Clip& c, std::ostream* os) { *os << c.file; }

// The fire loops at its object; the beds and the music loop flat.
bool IsLoop(const game::SoundEntry& e) { return e.kind == SoundKind::Ambience || e.kind == SoundKind::Music || e.name == "fire"; }

std::vector<Clip> TableClips() {
    std::vector<Clip> clips;
    for (const game::SoundEntry& e : game::SoundTable::Get().entries())
        for (const std::string& take : game::SoundTable::Get().TakeNames(e.name)) clips.push_back({take, e.kind, IsLoop(e)});
    return clips;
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

double PeakDb(const eng::AudioClip& c) {
    int peak = 0;
    for (int16_t s : c.samples) peak = std::max(peak, std::abs(int(s)));
    return 20 * std::log10(std::max(peak, 1) / 32768.0);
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

class Voices : public ::testing::TestWithParam<Clip> {};

TEST_P(Voices, ExistsDecodesSoundsAndIsCleanlyLevelled) {
    const Clip& e = GetParam();
    const std::string path = "Voices/" + e.file;
    auto file = eng::Resources::FindFile(path, eng::AudioClip::Extensions());
    ASSERT_TRUE(file) << path << " does not resolve";
    EXPECT_EQ(*file, std::string(ROOMLOCK_BUILD_DIR) + "/assets/" + path + ".ogg");
    auto clip = LoadWhole(path);
    ASSERT_TRUE(clip) << path << " does not decode";
    ASSERT_GT(clip->frameCount(), 0);
    const double seconds = clip->length();
    EXPECT_GE(seconds, e.loops ? 8.0 : 0.04) << e.file;
    EXPECT_LE(seconds, e.kind == SoundKind::Music ? 120.0 : e.loops ? 15.0 : 4.0) << e.file;

    const float lufs = audiogen::IntegratedLufs(clip->samples, clip->channels, clip->sampleRate);
    EXPECT_GT(lufs, -40.f) << e.file << " is (nearly) silent";
    if (e.kind == SoundKind::Music || e.kind == SoundKind::Ambience) {
        EXPECT_NEAR(lufs, -20.f, 1.f) << e.file;
    }

    // clipped samples decode at full scale; effects keep a decibel of headroom
    size_t clipped = 0;
    double mean = 0;
    for (int16_t s : clip->samples) {
        clipped += s >= 32767 || s <= -32767;
        mean += s / 32768.0;
    }
    EXPECT_EQ(clipped, 0u) << e.file;
    EXPECT_LT(std::fabs(mean / double(clip->samples.size())), 0.005) << e.file << " carries a DC offset";
    if (!e.loops) {
        EXPECT_LT(PeakDb(*clip), -1.0) << e.file;
        // faded in and out: the first and last frames are near silence, not a step
        const size_t last = size_t(clip->frameCount()) - 1;
        for (int ch = 0; ch < clip->channels; ++ch) {
            EXPECT_LT(std::fabs(Sample(*clip, 0, ch)), 0.02f) << e.file << " starts on a step";
            EXPECT_LT(std::fabs(Sample(*clip, last, ch)), 0.02f) << e.file << " ends on a step";
        }
    }
}

class Loops : public ::testing::TestWithParam<Clip> {};

TEST_P(Loops, JoinTheirEndToTheirStartSmoothly) {
    const Clip& e = GetParam();
    auto clip = LoadWhole("Voices/" + e.file);
    ASSERT_TRUE(clip);
    const size_t frames = size_t(clip->frameCount()), window = size_t(clip->sampleRate / 50);  // 20 ms
    ASSERT_GT(frames, 4 * window);
    // a loop of whole milliseconds decodes to exactly that many frames: the encoder's padding
    // would otherwise play as a gap at every turn
    EXPECT_EQ(frames * 1000 % size_t(clip->sampleRate), 0u) << e.file << " decodes to " << frames << " frames";
    // the jump from the last frame to the first is no larger than the steps beside it
    const double seam = LargestStep(*clip, frames - 1, 1);
    const double before = LargestStep(*clip, frames - 1 - window, window - 1);
    const double after = LargestStep(*clip, 0, window);
    EXPECT_LE(seam, std::max(0.02, 1.5 * std::max(before, after))) << e.file;
    // music has no hard transients: nothing near the seam steps more than a small amount
    if (e.kind == SoundKind::Music) {
        EXPECT_LT(LargestStep(*clip, frames - window, 2 * window), 0.08) << e.file;
    }
    // and no silent gap anywhere (every 50 ms block sounds)
    const size_t block = size_t(clip->sampleRate / 20);
    for (size_t start = 0; start + block <= frames; start += block) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i)
            for (int ch = 0; ch < clip->channels; ++ch) sum += double(Sample(*clip, i, ch)) * Sample(*clip, i, ch);
        ASSERT_GT(10 * std::log10(sum / double(block * size_t(clip->channels)) + 1e-12), -50.0)
            << e.file << " goes silent at " << double(start) / clip->sampleRate << " s";
    }
}

std::string NameOf(const ::testing::TestParamInfo<Clip>& info) { return info.param.file; }

std::vector<Clip> LoopingClips() {
    std::vector<Clip> loops;
    for (const Clip& c : TableClips())
        if (c.loops) loops.push_back(c);
    return loops;
}

INSTANTIATE_TEST_SUITE_P(AudioContent, Voices, ::testing::ValuesIn(TableClips()), NameOf);
INSTANTIATE_TEST_SUITE_P(AudioContent, Loops, ::testing::ValuesIn(LoopingClips()), NameOf);

// The table covers the game: every sound name the audio manager declares, and the ambience
// of every level scene, is one of its sounds; every object's own sound is too.
TEST(AudioTable, ListsEveryNameTheGamePlays) {
    const game::SoundTable& table = game::SoundTable::Get();
    using M = game::AudioManager;
    for (const char* name : {M::BGM, M::SELECT_LEVEL, M::BGM_IN, M::STEP, M::GET, M::USE, M::FINISH, M::BUTTON, M::ERROR,
                             M::physPassLock, M::MOVE, M::OPEN_GATE, M::CLOSE_DOOR, M::OPEN_CHOU_TI, M::FIRE, M::LA_ZHA,
                             M::LA_SHUI_ZHA, M::DIAN_JU, M::DIAN_ZUAN, M::DA_ZI_JI, M::CUPBOARD, M::LID, M::SAFE_DOOR, M::CHAIN,
                             M::PLUG_SEAT, M::PAPER, M::GLASS, M::WATER, M::LADDER_DOWN, M::BOXES_DOWN, M::FURNITURE_DRAG,
                             M::LIFT_DOOR, M::SWITCH})
        EXPECT_TRUE(table.Has(name)) << name;
    for (const game::SoundOverride& o : table.overrides()) EXPECT_TRUE(table.Has(o.sound)) << o.sound;
}

TEST(AudioTable, AllTheGamesSoundsFitInFourMegabytes) {
    size_t bytes = 0;
    for (const Clip& c : TableClips())
        if (auto file = eng::Resources::FindFile("Voices/" + c.file, eng::AudioClip::Extensions()))
            if (auto data = eng::Resources::ReadFile(*file)) bytes += data->size();
    RecordProperty("bytes", std::to_string(bytes));
    EXPECT_LT(bytes, 4u << 20);
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every level is a room: its scene's root sets a reverb preset that exists and an ambience bed
// the table lists as one; the menu is dry.
TEST(AudioTable, EveryLevelSceneSetsItsRoomAtItsRoot) {
    auto rows = nlohmann::json::parse(ReadText(ROOMLOCK_ASSET_DIR "/Jsons/LevelData.json"), nullptr, false);
    ASSERT_TRUE(rows.is_array());
    std::vector<std::string> scenes{"start"};
    for (const auto& r : rows)
        if (r.is_object() && r.contains("levelScene")) scenes.push_back(r["levelScene"].get<std::string>());
    ASSERT_GT(scenes.size(), 10u);
    const auto& presets = eng::ReverbPresetNames();
    for (const std::string& scene : scenes) {
        auto doc = nlohmann::json::parse(ReadText(ROOMLOCK_ASSET_DIR "/Scenes/" + scene + ".scene"), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << scene;
        int found = 0;
        for (const auto& obj : doc.value("objects", nlohmann::json::array()))
            for (const auto& c : obj.value("components", nlohmann::json::array())) {
                if (c.value("type", "") != "RoomAcoustics") continue;
                found++;
                const std::string reverb = c.value("reverb", "dry"), bed = c.value("ambience", "");
                EXPECT_NE(std::find(presets.begin(), presets.end(), reverb), presets.end()) << scene << ": reverb " << reverb;
                if (scene == "start") {
                    EXPECT_EQ(reverb, "dry");
                    continue;
                }
                EXPECT_NE(reverb, "dry") << scene;
                EXPECT_TRUE(game::SoundTable::Get().Has(bed) && game::SoundTable::Get().Find(bed).kind == SoundKind::Ambience)
                    << scene << ": ambience \"" << bed << "\" is no bed of the sound table";
            }
        EXPECT_EQ(found, 1) << scene << " sets its room " << found << " times at its root";
    }
}

// The objects the table gives a sound of their own are objects of the game: a name no scene or
// template has (a typo, a renamed object) would quietly fall back to the generic sound.
TEST(AudioTable, EveryObjectWithASoundOfItsOwnExists) {
    std::string all;
    for (const char* folder : {"/Scenes", "/Prefabs"})
        for (const auto& f : std::filesystem::recursive_directory_iterator(ROOMLOCK_ASSET_DIR + std::string(folder)))
            if (f.is_regular_file()) all += ReadText(f.path());
    for (const game::SoundOverride& o : game::SoundTable::Get().overrides())
        for (const std::string& name : o.objects)
            EXPECT_NE(all.find("\"name\": \"" + name + "\""), std::string::npos) << o.play << " for " << name << ": no such object";
}

// A broken table is said and leaves every sound playable as before.
TEST(AudioTable, RefusesABrokenTableWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"sounds": [{"kind": "ui"}]})", "without a \"name\""},
        {R"({"sounds": [{"name": "a", "kind": "loud"}]})", "unknown kind"},
        {R"({"sounds": [{"name": "a"}, {"name": "a"}]})", "twice"},
        {R"({"sounds": [{"name": "a"}], "objects": [{"sound": "a", "play": "b", "objects": ["x"]}]})", "does not list"},
    };
    for (const Case& c : cases) {
        game::SoundTable t;
        std::string error;
        EXPECT_FALSE(t.Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
        EXPECT_FALSE(t.Has("a"));
        EXPECT_EQ(t.Find("a").takes, 1);
    }
}

}  // namespace
