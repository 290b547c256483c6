/*
 * Turns the command line into a GameOptions by looking up each argument in a table whose rows
 * point at the member to fill. Parsing does not stop at a bad argument: unknown ones and the first
 * missing value are recorded for the caller to act on. The same tables drive the help text, so a
 * new row is both parsed and listed.
 */
#include "game/core/GameOptions.h"

#include <algorithm>

#include "engine/platform/Application.h"

namespace game {

namespace {

// A row: the option, what follows it (null: a switch), its help, and the field it fills.
struct Row {
    const char* name;  // null: one more line of the row above's help
    const char* value;
    const char* help;
    // These are pointers to members, applied to the object being filled. No row sets more than
    // one; a row with none is only noted in `given`, for its feature to read.
    std::string GameOptions::*text = nullptr;
    bool GameOptions::*flag = nullptr;
    std::vector<std::string> GameOptions::*list = nullptr;  // repeatable
};

// The game's own options, after the application's (eng::AppOptionRows) in --help. The level
// preview's (--level, --view, --facing, --no-hud) are checked by LevelPreview.
const std::vector<Row>& Rows() {
    // Fields are filled by position, so a switch writes nullptr for `text` first, and a repeatable
    // option writes nullptr for both `text` and `flag`.
    static const std::vector<Row> rows = {
        {"--language", "CODE", "the language of the game, stored for the next runs too: 1 to 6 or CHINESE,",
         &GameOptions::language},
        {nullptr, nullptr, "ENGLISH, TRADITIONCN, JAPAN, FRENCH, PORTUGUESE"},
        {"--level", "N", "open level N (story, guide and opening dialog skipped)"},
        {"--view", "K", "with --level: view K of the level (default 0)"},
        {"--facing", "F", "with --level: the camera at yaw F*90 (0 to 3)"},
        {"--no-hud", nullptr, "with --level: the room alone, without the HUD (pictures)"},
        {"--tap", "PATH", "with --level: then tap that object (path from the scene root; repeatable)"},
        {"--check-content", nullptr, "check every scene, prefab, table and panel and each level's contract", nullptr,
         &GameOptions::checkContent},
        {"--data-dir", "DIR", "where progress and settings are stored", &GameOptions::dataDir},
        {"--log", nullptr, "keep the engine's log on", nullptr, &GameOptions::log},
        {"--channel", "ID", "the store channel (adverts)", &GameOptions::channel},
        {"--advert-demo", nullptr, "show the banner and full-screen adverts as a phone would", nullptr,
         &GameOptions::advertDemo},
        {"--replay", "FILE", "play a replay file and print the game's events", &GameOptions::replay},
        {"--step", "SECONDS", "with --replay: its frame step instead of the file's", &GameOptions::step},
        {"--screenshots", "DIR", "where a replay's pictures go", &GameOptions::screenshots},
        {"--record", "FILE", "write what you do as a replay file", &GameOptions::record},
        {"--panel", "KIND", "a picture of one panel (with --screenshot)", &GameOptions::panel},
        {"--show", "PATH", "with --panel: a part of the panel to switch on", &GameOptions::show},
        {"--prop", "ID", "with --panel: the prop shown (PropMessagePanel) or held (GamePanel, repeatable)", nullptr,
         nullptr, &GameOptions::props},
        {"--memorials", "N", "with --panel CompletePanel: the memorials found", &GameOptions::memorials},
        {"--passed", "N", "with --panel: levels 1 to N passed first", &GameOptions::passed},
        {"--video", "NAME", "play a story video (story1, story2) over the main menu, then exit", &GameOptions::video},
        {"--help", nullptr, "this text (also -h)", nullptr, &GameOptions::help},
    };
    return rows;
}

}  // namespace

// Expects the long name with its dashes and no value: -h is stored as --help, and --channel=ID as
// --channel.
bool GameOptions::Has(const std::string& option) const {
    return std::find(given.begin(), given.end(), option) != given.end();
}

GameOptions GameOptions::FromArgs(int argc, const char* const* argv) {
    GameOptions o;
    for (int i = 1; i < argc && argv[i]; i++) {
        std::string a = argv[i];
        std::string value;
        // Needed beside `value`, because "--channel=" gives an empty value that still counts as
        // supplied.
        bool inline_ = false;  // --channel=ID
        if (a == "-h") a = "--help";
        // Splits at the first '=' only, so "--data-dir=a=b" gives the value "a=b".
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inline_ = true;
        }
        const char* wants = nullptr;
        const Row* row = nullptr;
        bool known = false;
        // Rows without a name continue the help above them and must be skipped, as a null pointer
        // cannot be compared with a string. `row` stays null for an option found only in the
        // application's table.
        for (const Row& r : Rows())
            if (r.name && a == r.name) row = &r, wants = r.value, known = true;
        for (const eng::OptionRow& r : eng::AppOptionRows())
            if (r.name && a == r.name) wants = r.value, known = true;
        // A switch given a value, such as "--log=1", is refused too, and is kept as it was typed.
        if (!known || (inline_ && !wants)) {
            o.unknown.push_back(argv[i]);
            continue;
        }
        // Noted before the value is checked, so Has also answers true for an option whose value is
        // missing.
        o.given.push_back(a);
        if (wants && !inline_) {
            // In "--replay --log" the next word is an option, so it is not taken as the file: the
            // error becomes "--replay needs FILE" and --log is parsed on its own turn. A value
            // that starts with "--" has to be given with '='.
            if (i + 1 >= argc || !argv[i + 1] || std::string(argv[i + 1]).rfind("--", 0) == 0) {
                if (o.error.empty()) o.error = a + " needs " + wants;
                continue;
            }
            // Moves past the value, so the loop does not read it as an option.
            value = argv[++i];
        }
        if (!row) continue;  // the application's, or one a feature reads itself
        // A repeated text option keeps its last value, while a list option collects them all.
        if (row->text) o.*(row->text) = value;
        if (row->flag) o.*(row->flag) = true;
        if (row->list) (o.*(row->list)).push_back(value);
    }
    return o;
}

void GameOptions::PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: roomlock [options]\n");
    // A row without a name prints an empty left column, which lines its text up under the help
    // above.
    auto print = [to](const char* name, const char* value, const char* help) {
        std::string left = name ? std::string(name) + (value ? std::string(" ") + value : "") : "";
        std::fprintf(to, "  %-20s%s\n", left.c_str(), help);
    };
    for (const eng::OptionRow& r : eng::AppOptionRows()) print(r.name, r.value, r.help);
    for (const Row& r : Rows()) print(r.name, r.value, r.help);
}

// Holds the defaults until it is assigned through the returned reference.
GameOptions& GameOptions::Current() {
    static GameOptions options;
    return options;
}

}  // namespace game
