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
#include "game/data/LanguageManager.h"
#include "game/native/DesktopPlugin.h"
#include "game/replay/ReplayOptions.h"
#include "game/app/ContentCheck.h"
#include "game/app/LevelPreview.h"
#include "game/app/PanelPreview.h"
#include "game/app/VideoPreview.h"

namespace {

// --panel / --language: pictures of the panels (scripts/screenshots.sh).
bool ConfigurePanelPreview(int argc, char** argv) { return game::PanelPreview::Configure(argc, argv); }

// --log, --data-dir DIR, --channel ID, --advert-demo. False (with the reason printed) on a malformed option.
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
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--advert-demo") == 0) game::DesktopPlugin::advertDemo = true;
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

// --language CODE without --panel: the player's language, kept in the store the run uses (so
// it also holds for the next runs on that data folder).
void StoreLanguageChoice(int argc, char** argv) {
    std::string code;
    bool panel = false;
    for (int i = 1; i + 1 < argc; i++) {
        if (std::strcmp(argv[i], "--language") == 0) code = argv[i + 1];
        if (std::strcmp(argv[i], "--panel") == 0) panel = true;
    }
    game::LanguageType lang;
    if (panel || code.empty() || !game::PanelPreview::ParseLanguage(code, lang)) return;
    eng::PlayerPrefs::SetString(game::LanguageManager::CUR_LANGUAGE_TYPE, game::LanguageTypeName(lang));
    eng::PlayerPrefs::Save();
}

// Every option of the program, the application's and the game's: --help prints them, and
// anything else on the command line is refused.
struct OptionInfo {
    const char* name;
    const char* value;  // what follows it, or null for a switch
    const char* help;
};
constexpr OptionInfo kOptions[] = {
    {"--windowed", "WxH", "window size (default 1280x720)"},
    {"--fullscreen", nullptr, "start fullscreen (F11 toggles)"},
    {"--headless", nullptr, "no window and no graphics: the frame loop only"},
    {"--frames", "N", "run N frames, then exit"},
    {"--screenshot", "FILE", "draw off-screen, write FILE as PNG, exit"},
    {"--msaa", "N", "samples per pixel (1 = off; default 4, off on software renderers)"},
    {"--scene", "NAME", "load Scenes/NAME.scene at start"},
    {"--language", "CODE", "the language of the game, stored for the next runs too: 1 to 6 or CHINESE,"},
    {nullptr, nullptr, "ENGLISH, TRADITIONCN, JAPAN, FRENCH, PORTUGUESE"},
    {"--level", "N", "open level N (story, guide and opening dialog skipped)"},
    {"--view", "K", "with --level: view K of the level (default 0)"},
    {"--facing", "F", "with --level: the camera at yaw F*90 (0 to 3)"},
    {"--no-hud", nullptr, "with --level: the room alone, without the HUD (pictures)"},
    {"--tap", "PATH", "with --level: then tap that object (path from the scene root; repeatable)"},
    {"--check-content", nullptr, "check every scene, prefab, table and panel and each level's contract"},
    {"--data-dir", "DIR", "where progress and settings are stored"},
    {"--log", nullptr, "keep the engine's log on"},
    {"--channel", "ID", "the store channel (adverts)"},
    {"--advert-demo", nullptr, "show the banner and full-screen adverts as a phone would"},
    {"--replay", "FILE", "play a replay file and print the game's events"},
    {"--step", "SECONDS", "with --replay: its frame step instead of the file's"},
    {"--screenshots", "DIR", "where a replay's pictures go"},
    {"--record", "FILE", "write what you do as a replay file"},
    {"--panel", "KIND", "a picture of one panel (with --screenshot)"},
    {"--show", "PATH", "with --panel: a part of the panel to switch on"},
    {"--prop", "ID", "with --panel: the prop shown (PropMessagePanel) or held (GamePanel, repeatable)"},
    {"--memorials", "N", "with --panel CompletePanel: the memorials found"},
    {"--passed", "N", "with --panel: levels 1 to N passed first"},
    {"--video", "NAME", "play a story video (story1, story2) over the main menu, then exit"},
    {"--help", nullptr, "this text (also -h)"},
};

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: roomlock [options]\n");
    for (const OptionInfo& o : kOptions) {
        std::string left = o.name ? std::string(o.name) + (o.value ? std::string(" ") + o.value : "") : "";
        std::fprintf(to, "  %-20s%s\n", left.c_str(), o.help);
    }
}

// False, with one line saying why and the usage, when an argument is not an option of ours or
// one that wants a value has none.
bool CheckCommandLine(int argc, char** argv) {
    auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "roomlock: %s\n", why.c_str());
        PrintUsage(stderr);
        return false;
    };
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "-h") continue;
        if (a.rfind("--channel=", 0) == 0) continue;
        const OptionInfo* found = nullptr;
        for (const OptionInfo& o : kOptions)
            if (o.name && a == o.name) found = &o;
        if (!found) return refuse(a.rfind("-", 0) == 0 ? "unknown option '" + a + "'" : "unexpected argument '" + a + "'");
        if (found->value) {
            if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0)
                return refuse(a + " needs " + found->value);
            i++;
        }
    }
    // The application's own values (sizes, counts) are checked by its reader.
    eng::AppOptions app;
    std::string error;
    if (!eng::ParseAppOptions(argc, argv, app, error)) return refuse(error);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
    if (!CheckCommandLine(argc, argv)) return 2;
    // --check-content: load every piece of content headless, print each error, exit 1 on any.
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--check-content") == 0) return game::ContentCheck::Run();
    auto badValue = [] {
        PrintUsage(stderr);
        return 2;
    };
    if (!ConfigurePanelPreview(argc, argv)) return badValue();
    if (!ConfigureGame(argc, argv)) return badValue();
    std::vector<std::string> args;
    if (!ConfigureReplay(argc, argv, args)) return badValue();
    // --level N [--view K] [--facing F]: a level opened for its author or a picture.
    switch (game::LevelPreview::Configure(args)) {
        case game::LevelPreview::Setup::BadCommandLine: return badValue();
        case game::LevelPreview::Setup::NotBuilt: return 1;
        default: break;
    }
    // --video NAME: a story video in its panel, which no flow of the game opens.
    if (game::VideoPreview::Configure(args) == game::VideoPreview::Setup::BadCommandLine) return badValue();
    StoreLanguageChoice(argc, argv);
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
