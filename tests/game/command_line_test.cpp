// The program's command line: every mistake is refused with one line saying why and the usage
// (exit code 2), --help lists every option, and --language is the player's stored choice.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/LanguageManager.h"

namespace {

// The code stays -1 when popen fails or the shell does not exit normally, so neither expected
// value, 0 or 2, can match a run that never finished.
struct ProgramRun {
    int code = -1;
    std::string out;  // standard output and error together
};

// The command goes through a shell, so args is shell text and callers quote their own spaces: 'a
// b' in the channel case arrives as one argument.
ProgramRun Roomlock(const std::string& args) {
    ProgramRun r;
    std::string command = "'" ROOMLOCK_BUILD_DIR "/roomlock' " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // Output is read to its end before this call, because a child facing a full pipe would block
    // and pclose would then wait for it without end.
    int status = pclose(p);
    // pclose answers a wait status, not the exit code itself; on Linux exit code 2 arrives as 512
    // and has to be unpacked.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLineTest, AMistakeIsRefusedWithOneLineOfReasonAndTheUsage) {
    struct Case {
        const char* args;
        const char* says;
    };
    // The --step case names a replay file instead of the folder used one row above, so the step
    // value is what gets refused.
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"stray", "unexpected argument 'stray'"},
        {"--replay", "--replay needs FILE"},
        {"--replay " ROOMLOCK_ASSET_DIR "/Replays", "is a folder"},
        {"--replay " ROOMLOCK_ASSET_DIR "/Replays/level1.replay --step 0", "--step wants seconds"},
        {"--windowed 12x", "--windowed wants WIDTHxHEIGHT"},
        {"--frames -3", "--frames wants a whole number from 1"},
        {"--frames many", "--frames wants a whole number"},
        {"--language KLINGON", "--language: \"KLINGON\" is not 1 to 6"},
        {"--level x", "--level wants a level number"},
        {"--facing 7 --level 1", "--facing wants 0, 1, 2 or 3"},
        {"--panel NoSuchPanel", "no panel kind"},
        {"--channel 'a b'", "--channel: a channel id"},
    };
    for (const Case& c : cases) {
        ProgramRun r = Roomlock(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        // Without a newline find answers npos, and substr then takes the whole output as the first
        // line.
        std::string first = r.out.substr(0, r.out.find('\n'));
        // rfind limited to position 0 is a prefix test: the reason must open the output.
        EXPECT_EQ(first.rfind("roomlock: ", 0), 0u) << c.args << ": " << first;
        EXPECT_NE(first.find(c.says), std::string::npos) << c.args << ": " << first;
        // The newline in front demands that the usage starts a line of its own, after the reason.
        EXPECT_NE(r.out.find("\nusage: roomlock [options]\n"), std::string::npos) << c.args;
    }
}

TEST(CommandLineTest, HelpListsEveryOptionTheProgramTakes) {
    ProgramRun r = Roomlock("--help");
    EXPECT_EQ(r.code, 0);
    // Each name is searched with two spaces before and one after, so that "--screenshots" in the
    // help cannot stand in for "--screenshot".
    for (const char* option : {"--windowed", "--fullscreen", "--headless", "--frames", "--screenshot", "--scene", "--language",
                               "--level", "--view", "--facing", "--check-content", "--data-dir", "--log", "--channel",
                               "--advert-demo", "--replay", "--step", "--screenshots", "--record", "--panel", "--show", "--help",
                               "--msaa"})
        EXPECT_NE(r.out.find(std::string("  ") + option + " "), std::string::npos) << option;
    // Options the engine reads are taken too, not refused as unknown.
    EXPECT_EQ(Roomlock("--headless --frames 2 --msaa 4").code, 0);
}

TEST(CommandLineTest, LanguageIsStoredForTheNextRunsAndAFirstRunStaysInChinese) {
    // The process id keeps test processes running side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("roomlock-cli-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ProgramRun r = Roomlock("--headless --frames 3 --data-dir '" + dir.string() + "' --language FRENCH");
    ASSERT_EQ(r.code, 0) << r.out;
    // This process opens the store only after the child has ended, so it reads what the run left
    // on disk.
    eng::PlayerPrefs::SetDataDir(dir.string());
    EXPECT_EQ(eng::PlayerPrefs::GetString(game::LanguageManager::CUR_LANGUAGE_TYPE, ""), "FRENCH");
    eng::PlayerPrefs::Close();
    auto fresh = dir / "fresh";
    r = Roomlock("--headless --frames 3 --data-dir '" + fresh.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    eng::PlayerPrefs::SetDataDir(fresh.string());
    // The fallback is CHINESE, so a store without the key passes just like one that holds CHINESE.
    std::string stored = eng::PlayerPrefs::GetString(game::LanguageManager::CUR_LANGUAGE_TYPE, "CHINESE");
    EXPECT_EQ(stored, "CHINESE");
    eng::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
