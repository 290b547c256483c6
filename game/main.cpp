// Roomlock: the program.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"
#include "game/core/FatalContentError.h"
#include "game/core/GameOptions.h"
#include "game/data/LanguageManager.h"
#include "game/native/DesktopPlugin.h"
#include "game/replay/ReplayOptions.h"
#include "game/app/ContentCheck.h"
#include "game/app/LevelPreview.h"
#include "game/app/PanelPreview.h"
#include "game/app/VideoPreview.h"

namespace {

// One line saying why, then the usage; exit code 2.
int Refuse(const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "roomlock: %s\n", why.c_str());
    game::GameOptions::PrintUsage(stderr);
    return 2;
}

// --log, --data-dir DIR, --channel ID, --advert-demo. False (with the reason printed) on a malformed option.
bool ConfigureGame(const game::GameOptions& o) {
    game::GameOptions::Current() = o;
    if (o.Has("--data-dir")) eng::PlayerPrefs::SetDataDir(o.dataDir);
    if (o.advertDemo) game::DesktopPlugin::advertDemo = true;
    std::string error;
    if (!game::DesktopPlugin::ApplyChannelOption(o, error)) {
        std::fprintf(stderr, "roomlock: %s\n", error.c_str());
        return false;
    }
    return true;
}

// --language CODE without --panel: the player's language, kept in the store the run uses (so
// it also holds for the next runs on that data folder).
void StoreLanguageChoice(const game::GameOptions& o) {
    game::LanguageType lang;
    if (o.Has("--panel") || o.language.empty() || !game::PanelPreview::ParseLanguage(o.language, lang)) return;
    eng::PlayerPrefs::SetString(game::LanguageManager::CUR_LANGUAGE_TYPE, game::LanguageTypeName(lang));
    eng::PlayerPrefs::Save();
}

}  // namespace

int main(int argc, char** argv) {
    // The command line, read once through the option table (game/core/GameOptions.cpp).
    const game::GameOptions options = game::GameOptions::FromArgs(argc, argv);
    if (options.help) {
        game::GameOptions::PrintUsage(stdout);
        return 0;
    }
    if (!options.unknown.empty()) {
        const std::string& a = options.unknown.front();
        return Refuse(a.rfind("-", 0) == 0 ? "unknown option '" + a + "'" : "unexpected argument '" + a + "'");
    }
    if (!options.error.empty()) return Refuse(options.error);
    {
        // The application's own values (sizes, counts) are checked by its reader, before anything starts.
        eng::AppOptions app;
        std::string error;
        if (!eng::ParseAppOptions(argc, argv, app, error)) return Refuse(error);
    }
    // --check-content: load every piece of content headless, print each error, exit 1 on any.
    if (options.checkContent) return game::ContentCheck::Run();
    // --panel / --language: pictures of the panels (scripts/screenshots.sh).
    if (!game::PanelPreview::Configure(options)) return Refuse("");
    if (!ConfigureGame(options)) return Refuse("");
    // --replay FILE, --record FILE, --screenshots DIR: the application's own arguments, with
    // what a replay adds (fixed steps).
    std::vector<std::string> args(argv, argv + argc);
    std::vector<std::string> extra;
    if (!game::ReplayOptions::Configure(options, extra)) return Refuse("");
    args.insert(args.end(), extra.begin(), extra.end());
    // --level N [--view K] [--facing F]: a level opened for its author or a picture.
    switch (game::LevelPreview::Configure(args)) {
        case game::LevelPreview::Setup::BadCommandLine: return Refuse("");
        case game::LevelPreview::Setup::NotBuilt: return 1;
        default: break;
    }
    // --video NAME: a story video in its panel, which no flow of the game opens.
    if (game::VideoPreview::Configure(options) == game::VideoPreview::Setup::BadCommandLine) return Refuse("");
    StoreLanguageChoice(options);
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
