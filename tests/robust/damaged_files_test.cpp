// The game run over damaged shipped files, as a player's broken install would have them: an
// extra resource root (ROOMLOCK_ASSETS) holds the damaged copies in front of the real ones.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process over a temporary folder of broken files and judges it by
// exit code and printed text. Each test plants its damage under the fixture's root, passes that
// root to Roomlock and reads the GameRun it returns. The root is also the child's working
// directory, so a relative screenshot path lands there and goes away with the folder. A code of -1
// means the run never started or did not exit normally.
struct GameRun {
    int code = -1;
    std::string out;
};

// The game with `root` in front of the resource roots; a run that hangs is killed after a
// while and counts as code 124.
GameRun Roomlock(const fs::path& root, const std::string& args) {
    // popen reads standard output only, so 2>&1 brings the error messages into the same text. The
    // offscreen and null drivers let the game run without a display or a sound device.
    std::string command = "cd '" + root.string() + "' && ROOMLOCK_ASSETS='" + root.string() +
                          "' SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null timeout 120 '" ROOMLOCK_BUILD_DIR "/roomlock' " + args +
                          " 2>&1";
    GameRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Reads until the child closes the pipe, before pclose waits for it; a child blocked on a full
    // pipe would never exit.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first `fraction` of a shipped file, under the same resource path in `root`.
void CutCopy(const fs::path& from, const fs::path& root, const std::string& path, double fraction) {
    std::string bytes = ReadAll(from);
    // A fatal gtest check leaves only this helper, so the calling test still goes on, already
    // marked as failed.
    ASSERT_FALSE(bytes.empty()) << from;
    fs::create_directories((root / path).parent_path());
    // The length is rounded down to whole bytes: 1001 bytes at 0.5 keep 500. The temporary stream
    // closes at the end of the statement, so the file is complete before the game starts.
    std::ofstream(root / path, std::ios::binary) << bytes.substr(0, static_cast<size_t>(bytes.size() * fraction));
}

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        root = fs::temp_directory_path() / ("roomlock-damaged-" + std::to_string(::getpid()));
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(DamagedFiles, ALevelPictureWithADamagedBoldFontIsTakenWithTheNextFont) {
    CutCopy(ROOMLOCK_BUILD_DIR "/assets/Fonts/RoomlockSC-Bold.otf", root, "Fonts/RoomlockSC-Bold.otf", 0.5);
    GameRun r = Roomlock(root, "--level 1 --screenshot shot.png");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("RoomlockSC-Bold.otf' is damaged"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(root / "shot.png"));
}

TEST_F(DamagedFiles, ALevelPictureOfADamagedSceneEndsWithItsReason) {
    CutCopy(ROOMLOCK_ASSET_DIR "/Scenes/level3.scene", root, "Scenes/level3.scene", 0.3);
    GameRun r = Roomlock(root, "--level 3 --screenshot shot.png");
    // Exactly 1, not just non-zero: a hang (124) or a crash must not pass for an orderly refusal.
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("level 3 could not be loaded"), std::string::npos) << r.out;
}

TEST_F(DamagedFiles, ALevelWhoseFilesDoNotLoadSaysSoAndNamesTheFile) {
    CutCopy(ROOMLOCK_BUILD_DIR "/assets/Models/Kit/rock.rlmesh", root, "Models/Kit/rock.rlmesh", 0.5);
    GameRun r = Roomlock(root, "--headless --replay '" ROOMLOCK_ASSET_DIR "/Replays/level1.replay'");
    EXPECT_NE(r.code, 0);
    // The full path under root proves that the damaged copy was the one read, not the shipped file
    // behind it.
    EXPECT_NE(r.out.find("level 1 cannot be played: 'Models/Kit/rock' from " + (root / "Models/Kit/rock.rlmesh").string()),
              std::string::npos)
        << r.out;
}

TEST_F(DamagedFiles, ALitShaderTheDriverCannotBuildDrawsTheRoomUnlitAndSaysSo) {
    fs::create_directories(root / "Shaders");
    std::ofstream(root / "Shaders/lit.glsl") << "#ifdef VERTEX\nthis is not a shader\n#endif\n#ifdef FRAGMENT\nnor this\n#endif\n";
    GameRun r = Roomlock(root, "--level 3 --screenshot shot.png");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("the lit shader cannot be built"), std::string::npos) << r.out;
    int w = 0, h = 0, n = 0;
    // The last argument forces three channels, so the buffer holds w * h * 3 bytes whatever n
    // reports.
    unsigned char* px = stbi_load((root / "shot.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    double sum = 0;
    // The mean of all channel bytes on a 0-255 scale; a black picture would give 0.
    for (int i = 0; i < w * h * 3; i++) sum += px[i];
    stbi_image_free(px);
    EXPECT_GT(sum / (w * h * 3), 40.0) << "the room is drawn, not black";
}

TEST_F(DamagedFiles, TheContentCheckNamesEveryDamagedAssetKind) {
    const std::string gen = ROOMLOCK_BUILD_DIR "/assets/";
    struct Damage {
        const char* path;
        const char* from;
    } damage[] = {
        {"Fonts/RoomlockJP.otf", "Fonts/RoomlockJP.otf"},
        {"Voices/get.ogg", "Voices/get.ogg"},
        {"Models/trash_can.rlmesh", "Models/trash_can.rlmesh"},
        {"Textures/Kit/plaster.png", "Textures/Kit/plaster.png"},
    };
    // All four are damaged for a single run, so the check has to carry on past the first bad file
    // to name the rest.
    for (const Damage& d : damage) CutCopy(gen + d.from, root, d.path, 0.6);
    GameRun r = Roomlock(root, "--check-content");
    EXPECT_EQ(r.code, 1);
    for (const Damage& d : damage) EXPECT_NE(r.out.find((root / d.path).string()), std::string::npos) << d.path << "\n" << r.out;
}

}  // namespace
