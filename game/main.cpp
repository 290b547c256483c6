// Roomlock: the program.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"
#include "game/core/FatalContentError.h"
#include "game/core/GameOptions.h"
#include "game/native/DesktopPlugin.h"
#include "game/replay/ReplayOptions.h"
#include "game/app/ContentCheck.h"
#include "game/app/LevelPreview.h"
#include "game/app/PanelPreview.h"

namespace {

// --panel / --language: pictures of the panels (scripts/screenshots.sh).
bool ConfigurePanelPreview(int argc, char** argv) { return game::PanelPreview::Configure(argc, argv); }

// --log, --data-dir DIR, --channel ID. False (with the reason printed) on a malformed option.
bool ConfigureGame(int argc, char** argv) {
    game::GameOptions::Current() = game::GameOptions::FromArgs(argc, argv);
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--data-dir") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "roomlock: --data-dir needs a folder\n");
                return false;
            }
            eng::PlayerPrefs::SetDataDir(argv[i + 1]);
        }
    std::string error;
    if (!game::DesktopPlugin::ReadChannelOption(argc, argv, error)) {
        std::fprintf(stderr, "roomlock: %s\n", error.c_str());
        return false;
    }
    return true;
}

// --replay FILE, --record FILE, --screenshots DIR. The application's own arguments, with what a
// replay adds (fixed steps), go into `args`.
bool ConfigureReplay(int argc, char** argv, std::vector<std::string>& args) {
    std::vector<std::string> extra;
    if (!game::ReplayOptions::Configure(argc, argv, extra)) return false;
    args.assign(argv, argv + argc);
    args.insert(args.end(), extra.begin(), extra.end());
    return true;
}

// What the game adds to the application's --help.
void PrintGameOptions() {
    std::printf(
        "game options:\n"
        "  --level N           open level N (story, guide and opening dialog skipped; with --screenshot\n"
        "                      the picture is taken once it has settled)\n"
        "  --view K            with --level: view K of the level (default 0)\n"
        "  --facing F          with --level: the camera at yaw F*90 (0 to 3)\n"
        "  --check-content     check every scene, prefab, table and panel and each level's contract\n"
        "  --data-dir DIR      where progress and settings are stored\n"
        "  --log               keep the engine's log on\n"
        "  --channel ID        the store channel (adverts)\n"
        "  --replay FILE       play a replay file and print the game's events\n"
        "  --screenshots DIR   where a replay's pictures go\n"
        "  --record FILE       write what you do as a replay file\n"
        "  --panel KIND, --language N, --show PATH   pictures of the panels\n");
}

}  // namespace

int main(int argc, char** argv) {
    // --check-content: load every piece of content headless, print each error, exit 1 on any.
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--check-content") == 0) return game::ContentCheck::Run();
    if (!ConfigurePanelPreview(argc, argv)) return 2;
    if (!ConfigureGame(argc, argv)) return 2;
    std::vector<std::string> args;
    if (!ConfigureReplay(argc, argv, args)) return 2;
    // --level N [--view K] [--facing F]: a level opened for its author or a picture.
    switch (game::LevelPreview::Configure(args)) {
        case game::LevelPreview::Setup::BadCommandLine: return 2;
        case game::LevelPreview::Setup::NotBuilt: return 1;
        default: break;
    }
    std::vector<char*> appArgv;
    for (auto& a : args) appArgv.push_back(a.data());
    appArgv.push_back(nullptr);
    int code = eng::RunApplication({.argc = static_cast<int>(args.size()),
                                    .argv = appArgv.data(),
                                    .onStart =
                                        [] {
                                            // The menu scene holds GameConfig and GameEntry, which start the game.
                                            if (!eng::SceneManager::LoadScene("start"))
                                                game::FatalContentError::Report("the first scene \"Scenes/start\" cannot be loaded");
                                        },
                                    .title = "Roomlock"});
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) PrintGameOptions();
    code = game::ReplayOptions::Finish(code);
    code = game::LevelPreview::Finish(code);
    if (code == 0 && game::FatalContentError::HasError()) return 1;
    return code;
}
