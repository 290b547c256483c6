// Every level sounds as it plays: its replay is played with a recorder on the audio manager,
// and each action of the table below must have played its sound, from its object. Before
// this, a level step that played the wrong sound (a door's creak for a lid, the tile's "move"
// for a ladder) passed every test.
//
// An action is the object the player acted on (the end of its scene path, as the replay taps
// it) and the sound the table says it makes. Two actions of one level that share a clip must
// be of the same kind (two drawers may creak alike; a lid and a door may not).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/audio/AudioManager.h"
#include "tests/levels/level_env.h"

namespace {

struct Action {
    int level;
    const char* object;  // the acted-on object's path ends with this
    const char* sound;   // the sound the table must resolve it to
    const char* kind;    // what kind of action it is (shared clips need the same)
};

const Action kActions[] = {
#include "tests/levels/level_sounds_table.inc"
};

using Heard = game::AudioManager::PlayRecord;

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class LevelSoundsTest : public leveltest::LevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelSoundsTest, EveryActionOfTheReplayPlaysItsOwnSound) {
    const int num = GetParam();
    std::vector<Heard> heard;
    game::AudioManager::playRecorder = [&](const Heard& r) { heard.push_back(r); };
    ReplayRun run = PlayReplay(ROOMLOCK_ASSET_DIR "/Replays/level" + std::to_string(num) + ".replay");
    game::AudioManager::playRecorder = nullptr;
    EXPECT_TRUE(run.done);
    if (std::getenv("SOUND_DUMP"))
        for (const Heard& r : heard)
            std::printf("level%d %-14s -> %-14s %-16s %s %s\n", num, r.sound.c_str(), r.played.c_str(), r.clip.c_str(),
                        r.placed ? "3d" : "2d", r.actingObject.c_str());

    for (const Action& a : kActions) {
        if (a.level != num) continue;
        bool found = false;
        std::string instead;
        for (const Heard& r : heard) {
            if (!EndsWith(r.actingObject, a.object)) continue;
            if (r.played == a.sound) found = true;
            else instead += " " + r.played;
        }
        EXPECT_TRUE(found) << "level " << num << ": acting on " << a.object << " should play " << a.sound
                           << (instead.empty() ? " but played nothing" : " but played" + instead);
    }
    // every sound of an object in the room is heard from where it is
    for (const Heard& r : heard) {
        if (r.kind == game::SoundKind::Room && !r.actingObject.empty()) {
            EXPECT_TRUE(r.placed) << r.played << " of " << r.actingObject << " is not placed in the room";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSoundsTest, ::testing::Range(1, 11));

TEST(LevelSoundsTable, TwoKindsOfActionInOneLevelNeverShareASound) {
    std::map<std::pair<int, std::string>, std::string> kindOf;  // (level, sound) -> kind
    for (const Action& a : kActions) {
        auto [it, fresh] = kindOf.emplace(std::make_pair(a.level, std::string(a.sound)), a.kind);
        EXPECT_TRUE(fresh || it->second == a.kind)
            << "level " << a.level << ": " << a.sound << " is both a " << it->second << " and a " << a.kind << " (" << a.object << ")";
    }
}

}  // namespace
