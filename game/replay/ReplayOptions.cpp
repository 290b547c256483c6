/*
 * Sets up a replay or a recording from the command line before the run, and cleans up after it.
 * Configure first rejects bad option combinations, then installs the recorder, or loads the
 * script, fixes the clock step, prepares the folders and installs the player. Finish must come
 * after the run: it merges the player's result into the exit code and deletes the temporary data
 * folder. The two variables below carry what Finish needs to know from one to the other.
 */
#include "game/replay/ReplayOptions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"
#include "game/core/GameOptions.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"

namespace game {

namespace {
// Stays empty unless Configure made a folder itself, so a folder given with --data-dir is not
// deleted by Finish.
std::string tempDataDir;
bool replaying = false;

}  // namespace

bool ReplayOptions::Configure(const GameOptions& options, std::vector<std::string>& appArgs) {
    const std::string &replayFile = options.replay, &recordFile = options.record, &shotDir = options.screenshots;
    bool replay = options.Has("--replay"), record = options.Has("--record"), shots = options.Has("--screenshots");
    // The error text must begin with the option's name and a space, so a longer option that starts
    // with the same letters does not match.
    for (const char* name : {"--replay", "--record", "--screenshots"})
        if (options.Has(name) && options.error.rfind(std::string(name) + " ", 0) == 0) {
            std::fprintf(stderr, "roomlock: %s needs a file or folder\n", name);
            return false;
        }
    if (replay && record) {
        std::fprintf(stderr, "roomlock: --replay and --record cannot be used together\n");
        return false;
    }
    if (record && !ReplayRecorder::Install(recordFile)) {
        std::fprintf(stderr, "roomlock: %s cannot be written\n", recordFile.c_str());
        return false;
    }
    // From here on everything concerns a replay; without one, --step and --screenshots have no
    // effect.
    if (!replay) return true;

    ReplayScript script;
    std::string error;
    if (!script.LoadFile(replayFile, error)) {
        std::fprintf(stderr, "roomlock: %s\n", error.c_str());
        return false;
    }
    // --step SECONDS plays the file at another frame step (the game must not care).
    if (options.Has("--step")) {
        char* end = nullptr;
        const char* text = options.step.c_str();
        float s = std::strtof(text, &end);
        // Rejects text with no number, text with something after it such as "0.02s", and, through
        // the negated range test, NaN. The player divides by this step, so zero must not pass.
        if (end == text || *end != 0 || !(s >= 1e-4f && s <= 1)) {
            std::fprintf(stderr, "roomlock: --step wants seconds between 0.0001 and 1, like 0.0333\n");
            return false;
        }
        // fileStep is left as it is, because the player scales drag lengths by the ratio of the
        // two steps.
        script.frameStep = s;
    }
    // The game's clock steps exactly as the replay counts its waits.
    eng::Application::fixedStep = script.frameStep;
    if (shots) {
        std::error_code ec;
        std::filesystem::create_directories(shotDir, ec);
        // The error code decides, not the return value, which is also false when the folder
        // already exists.
        if (ec) {
            std::fprintf(stderr, "roomlock: the folder %s cannot be made: %s\n", shotDir.c_str(), ec.message().c_str());
            return false;
        }
    }
    if (!options.Has("--data-dir")) {
        char tmpl[] = "/tmp/roomlock-replay-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::fprintf(stderr, "roomlock: no temporary data folder for the replay\n");
            return false;
        }
        tempDataDir = tmpl;
        eng::PlayerPrefs::SetDataDir(tempDataDir);
    }
    eng::SceneManager::SetDeterministic(true);
    // A counted run steps the clock by fixed frames; the replay ends it itself.
    if (!options.Has("--frames")) {
        appArgs.push_back("--frames");
        appArgs.push_back("100000000");
    }
    ReplayPlayer::Install(std::move(script), {.screenshotDir = shots ? shotDir : ""});
    replaying = true;
    return true;
}

int ReplayOptions::Finish(int appCode) {
    int code = appCode;
    if (replaying) {
        int r = ReplayPlayer::InstalledResult();
        // The application's own failure wins: 3 with a failed replay stays 3, while 0 becomes 1.
        if (code == 0) code = r;
    }
    if (!tempDataDir.empty()) {
        eng::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(tempDataDir, ec);
    }
    return code;
}

}  // namespace game
