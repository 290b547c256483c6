#pragma once
// The program's options, read once from the command line through one table (GameOptions.cpp):
// each row names an option, what follows it, what it is for and where it goes. --help prints the
// table (the application's rows, eng::AppOptionRows, first); anything in neither table, or an
// option without its value, is refused. Each feature then checks its own values from here.
// (The game reads no environment.)
#include <cstdio>
#include <string>
#include <vector>

namespace game {

struct GameOptions {
    bool log = false;                               // --log: content errors shown although the engine log is off
    bool help = false;                              // --help, -h
    bool checkContent = false;                      // --check-content
    std::string dataDir;                            // --data-dir DIR; empty: the user's data folder
    std::string channel;                            // --channel ID (or --channel=ID); see DesktopPlugin
    bool advertDemo = false;                        // --advert-demo
    std::string language;                           // --language CODE; see PanelPreview::ParseLanguage
    std::string panel, show;                        // --panel KIND, --show PATH (panel pictures)
    std::vector<std::string> props;                 // --prop ID, repeatable (with --panel)
    std::string memorials, passed;                  // --memorials N, --passed N (with --panel)
    std::string video;                              // --video NAME
    std::string replay, record, screenshots, step;  // --replay FILE, --record FILE, --screenshots DIR, --step SECONDS
    std::vector<std::string> given;                 // every option named on the command line, in order
    std::vector<std::string> unknown;               // arguments neither table knows
    std::string error;                              // the first option without its value ("--replay needs FILE")

    bool Has(const std::string& option) const;  // named on the command line
    // Every argument through the tables; the application's options are left to the application
    // (its own reader checks their values).
    static GameOptions FromArgs(int argc, const char* const* argv);
    static void PrintUsage(std::FILE* to);
    // The options of this run; main sets them before the first scene loads.
    static GameOptions& Current();
};

}  // namespace game
