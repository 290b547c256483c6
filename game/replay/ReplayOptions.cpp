/*
 * Turns the command line into at most one replay or one recording and gives the process its exit
 * code. Configure settles the file options first, then loads the script, fixes the clock, picks a
 * data folder and installs the player; a failure prints its reason and returns false. Finish
 * belongs after the run: it reads the player's result and deletes the temporary folder. The two
 * share tempDataDir and replaying, which stay empty and false in a run without a replay.
 */
#include "game/replay/ReplayOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"

namespace game {

namespace {
std::string tempDataDir;
bool replaying = false;

// False means either absent or lacking a value, and only the second sets bad. It is not cleared
// here, so one test after several lookups covers them all.
bool ValueOf(int argc, char** argv, const char* name, std::string& out, bool& bad) {
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], name) == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '-') {
                std::fprintf(stderr, "roomlock: %s needs a file or folder\n", name);
                bad = true;
                return false;
            }
            out = argv[i + 1];
            return true;
        }
    return false;
}

bool HasFlag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}
}  // namespace

bool ReplayOptions::Configure(int argc, char** argv, std::vector<std::string>& appArgs) {
    bool bad = false;
    std::string replayFile, recordFile, shotDir;
    bool replay = ValueOf(argc, argv, "--replay", replayFile, bad);
    bool record = ValueOf(argc, argv, "--record", recordFile, bad);
    bool shots = ValueOf(argc, argv, "--screenshots", shotDir, bad);
    if (bad) return false;
    if (replay && record) {
        std::fprintf(stderr, "roomlock: --replay and --record cannot be used together\n");
        return false;
    }
    if (record && !ReplayRecorder::Install(recordFile)) {
        std::fprintf(stderr, "roomlock: %s cannot be written\n", recordFile.c_str());
        return false;
    }
    if (!replay) return true;

    ReplayScript script;
    std::string error;
    if (!script.LoadFile(replayFile, error)) {
        std::fprintf(stderr, "roomlock: %s\n", error.c_str());
        return false;
    }
    // --step SECONDS plays the file at another frame step (the game must not care).
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--step") == 0) {
            char* end = nullptr;
            float s = i + 1 < argc ? std::strtof(argv[i + 1], &end) : 0;
            // The missing-value test comes first because argv[i + 1] may not be parsed then. The
            // range is a negated "inside" test so that NaN, which fails both comparisons, is
            // refused too.
            if (i + 1 >= argc || end == argv[i + 1] || *end != 0 || !(s >= 1e-4f && s <= 1)) {
                std::fprintf(stderr, "roomlock: --step wants seconds between 0.0001 and 1, like 0.0333\n");
                return false;
            }
            // Only frameStep changes; fileStep keeps the file's own step, which the player needs
            // to rescale drags.
            script.frameStep = s;
        }
    // The game's clock steps exactly as the replay counts its waits.
    eng::Application::fixedStep = script.frameStep;
    if (shots) {
        std::error_code ec;
        std::filesystem::create_directories(shotDir, ec);
        if (ec) {
            std::fprintf(stderr, "roomlock: the folder %s cannot be made: %s\n", shotDir.c_str(), ec.message().c_str());
            return false;
        }
    }
    if (!HasFlag(argc, argv, "--data-dir")) {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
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
    if (!HasFlag(argc, argv, "--frames")) {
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
        // The application's own code wins: 3 stays 3, while 0 becomes the replay's 0 or 1.
        if (code == 0) code = r;
    }
    if (!tempDataDir.empty()) {
        // The preferences were pointed at this folder, so they are closed before it is removed. A
        // failed removal lands in ec and leaves the exit code alone.
        eng::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(tempDataDir, ec);
    }
    return code;
}

}  // namespace game
