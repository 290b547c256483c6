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

}  // namespace

int main(int argc, char** argv) {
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
    code = game::ReplayOptions::Finish(code);
    code = game::LevelPreview::Finish(code);
    if (code == 0 && game::FatalContentError::HasError()) return 1;
    return code;
}
