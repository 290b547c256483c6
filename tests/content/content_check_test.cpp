// The content check: loader faults, the level contract and placed props each come back as one
// line with the file, the object path and the reason; `roomlock --check-content` fails on a
// level with one broken path and names that path.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/Prefab.h"
#include "game/app/ContentCheck.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/LevelData.h"
#include "game/interactive/Gate.h"
#include "game/interactive/SparkPlugBox.h"
#include "game/level/LevelBaseControl.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which callers notice when their search finds nothing.
std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a check or the child program reads it.
void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// All parts must occur in one and the same message, in whatever order; parts spread over two
// messages do not count. With no errors the answer is false.
bool AnyLineHas(const std::vector<ContentError>& errors, const std::vector<std::string>& parts) {
    for (const auto& e : errors) {
        bool all = true;
        for (const auto& p : parts) all = all && e.message.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// Gives an empty string for no errors, so comparing it with "" both tests for none and prints
// whatever was found.
std::string Lines(const std::vector<ContentError>& errors) {
    std::string s;
    for (const auto& e : errors) s += e.message + "\n";
    return s;
}

// A resource root of its own in front of the shipped ones.
class ContentCheckTest : public ::testing::Test {
protected:
    // The old roots are saved before they are replaced, and the cache is emptied so that nothing
    // loaded through them is served in place of a file from the new root.
    void SetUp() override {
        saved = eng::Resources::Roots();
        // A writable array, since mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/roomlock-content-check-XXXXXX";
        root = mkdtemp(tmpl);
        // Earlier roots win, so a file put in the temporary folder hides the shipped one of the
        // same relative path.
        eng::Resources::SetRoots({root.string(), ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        eng::Resources::ClearCache();
        harness = std::make_unique<eng::Harness>();
    }
    void TearDown() override {
        // The harness goes first, while the roots it worked with are still set; the folder is
        // removed last, when no root points to it.
        harness.reset();
        eng::Resources::SetRoots(saved);
        eng::Resources::ClearCache();
        fs::remove_all(root);
    }
    fs::path root;
    std::vector<std::string> saved;
    std::unique_ptr<eng::Harness> harness;
};

TEST_F(ContentCheckTest, EachLoaderFaultIsOneLineWithTheFileTheObjectPathAndTheReason) {
    // Four children with one fault each: an unknown component type, an unknown field, text where
    // needPropId wants a number, and a nested prefab that does not exist.
    Put(root / "Prefabs/Broken.prefab", R"({
  "name": "Broken",
  "children": [
    {"name": "a", "components": [{"type": "NoSuchThing"}]},
    {"name": "b", "components": [{"type": "Gate", "noSuchField": 1}]},
    {"name": "c", "components": [{"type": "Gate", "needPropId": "twelve"}]},
    {"name": "d", "children": [{"prefab": "Prefabs/DoesNotExist", "name": "ghost"}]}
  ]
}
)");
    auto errors = ContentCheck::CheckPrefab("Prefabs/Broken");
    const std::string file = (root / "Prefabs/Broken.prefab").string();
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"Broken/a", "unknown component type 'NoSuchThing'"},
        {"Broken/b", "Gate.noSuchField: unknown field"},
        {"Broken/c", "Gate.needPropId"},
        {"Broken/d/ghost", "prefab 'Prefabs/DoesNotExist' is missing"},
    };
    // Each message has to carry the file, then the object path, each followed by a colon; the
    // reason may come anywhere in the same line.
    for (const Case& c : cases)
        EXPECT_TRUE(AnyLineHas(errors, {file + ": " + c.path + ": ", c.reason})) << c.path << "\n" << Lines(errors);
    EXPECT_FALSE(AnyLineHas(errors, {"resource not found"})) << "a missing prefab is said once";
    // With the four cases found above, a count of four also rules out extra or repeated lines.
    EXPECT_EQ(errors.size(), 4u) << Lines(errors);
    for (const auto& e : errors) EXPECT_EQ(e.file, file);
    EXPECT_EQ(Lines(ContentCheck::CheckPrefab("Prefabs/Kit/Room")), "") << "a sound prefab has none";
}

// A level script with one of each kind of declaration.
class FixtureLevel : public LevelBaseControl {
public:
    // The first is held at a path that exists, the second at one that does not.
    eng::Ref<Gate> gate, missing;
    // Held at view/box, which exists but carries a Gate, so the path is right and the component is
    // wrong.
    eng::Ref<SparkPlugBox> wrongType;
    // The ending of a handled name decides what must exist: "box_In_Gate" needs a Gate named box,
    // while "door7_Spark_Open" is matched through the GateName of the plug, not the object's own
    // name.
    FixtureLevel() {
        On("box", [] {});
        On("box_In_Gate", [] {});
        On("door7_Spark_Open", [] {});
        On("ghost", [] {});
        On("ghost_In_Gate", [] {});
        On("box_MoveCubeUnlock", [] {});
        OnEnding("_Open_Gate", [](const std::string&) {});
        OnEnding("_ArrowUnlocked", [](const std::string&) {});
        Hold(gate, "gate", "view/box");
        Hold(missing, "missing", "view/nothing");
        Hold(wrongType, "wrongType", "view/box");
    }
};

TEST_F(ContentCheckTest, TheContractCheckFindsEachDeclaredNameAndHeldPathOrSaysWhatIsMissing) {
    eng::GameObject* lvl = eng::InstantiateJson(nlohmann::json::parse(R"({
      "name": "Lvl",
      "children": [{"name": "levelObjs", "children": [{"name": "view", "components": [{"type": "LevelObjBase"}], "children": [
        {"name": "box", "components": [{"type": "Gate"}]},
        {"name": "plug", "components": [{"type": "SparkPlugBox", "GateName": "door7"}]},
        {"name": "photo", "components": [{"type": "GamePropObj", "gamePropId": 101}]},
        {"name": "photo", "components": [{"type": "GamePropObj", "gamePropId": 101}]}
      ]}]}]
    })"),
                                                 nullptr, "fixture");
    ASSERT_NE(lvl, nullptr);
    // The script is attached from code, as its type exists only in this test; its constructor
    // makes the declarations that the check then compares with the scene.
    FixtureLevel* level = lvl->AddComponent<FixtureLevel>();
    auto errors = ContentCheck::CheckContract(*level, "fixture.scene");
    // Six of the eleven declarations are at fault. "box_MoveCubeUnlock" is among them although box
    // exists, because box is a Gate and not a MoveCubeLock.
    const std::vector<std::vector<std::string>> want = {
        {"fixture.scene: Lvl: ", "handles \"ghost\" but no InteractiveBase in the scene is named so"},
        {"fixture.scene: Lvl: ", "handles \"ghost_In_Gate\" but no Gate in the scene is named \"ghost\""},
        {"fixture.scene: Lvl: ", "handles \"box_MoveCubeUnlock\" but no MoveCubeLock in the scene is named \"box\""},
        {"fixture.scene: Lvl: ", "ending in \"_ArrowUnlocked\" but no ArrowLock in the scene sends it"},
        {"fixture.scene: Lvl/levelObjs/view/nothing: ", "(field missing) but there is no object at that path"},
        {"fixture.scene: Lvl/levelObjs/view/box: ", "(field wrongType) as a SparkPlugBox but the object has none"},
    };
    for (const auto& w : want) EXPECT_TRUE(AnyLineHas(errors, w)) << w[1] << "\n" << Lines(errors);
    EXPECT_EQ(errors.size(), want.size()) << "box, box_In_Gate, door7_Spark_Open, _Open_Gate and gate are sound\n" << Lines(errors);

    // Its memorial lies there twice, and level 1's two others not at all.
    if (!GamePropDatamanager::Instance()) GamePropDatamanager::RegistSingleton();
    // Only the level's identity is filled in; that is enough for the check to know which memorials
    // belong to level 1.
    LevelData row;
    row.id = row.levelNum = 1;
    auto props = ContentCheck::CheckProps(row, "fixture.scene");
    EXPECT_TRUE(AnyLineHas(props, {"fixture.scene: Lvl/levelObjs/view/photo: ", "memorial 101 is placed twice"})) << Lines(props);
    EXPECT_TRUE(AnyLineHas(props, {"memorial 102 (tin_robot) is not in the scene"})) << Lines(props);
    EXPECT_TRUE(AnyLineHas(props, {"memorial 103 (harmonica) is not in the scene"})) << Lines(props);
    // One line for the pair of photos, not one for each copy, and one for each of the two absent
    // memorials.
    EXPECT_EQ(props.size(), 3u) << Lines(props);
}

// The program on the shipped content, with level 1's scene replaced by one whose fence gate is
// renamed (the script's held path to it is broken) and a level table with an unbuilt level.
TEST_F(ContentCheckTest, CheckContentFailsOnOneBrokenPathAndNamesIt) {
    std::string scene = Slurp(ROOMLOCK_ASSET_DIR "/Scenes/level1.scene");
    const std::string from = "\"Fence_03_props\": {\n";
    size_t at = scene.find(from);
    ASSERT_NE(at, std::string::npos);
    // With a second match the insertion below might rename the wrong object, so the test stops
    // here if the scene gains one.
    ASSERT_EQ(scene.find(from, at + 1), std::string::npos) << "one override of that name";
    // The override renames the gate, in the scene layout (the indentation of the line after).
    size_t next = at + from.size();
    // Copies the run of spaces that opens the next line; if that line starts with eight spaces,
    // the new one does too.
    std::string indent = scene.substr(next, scene.find_first_not_of(' ', next) - next);
    // The new key goes in front of the existing ones, which is why it ends in a comma.
    scene.insert(next, indent + "\"name\": \"Fence_03\",\n");
    Put(root / "Scenes/level1.scene", scene);
    // The shipped levels (a level scene the table does not list is checked as a plain scene) and
    // a level whose scene does not exist.
    std::string table = Slurp(ROOMLOCK_ASSET_DIR "/Jsons/LevelData.json");
    // The last closing bracket ends the table's array, so the new row goes just before it and
    // begins with a comma to follow the last shipped row.
    size_t end = table.rfind(']');
    ASSERT_NE(end, std::string::npos);
    table.insert(end, R"(,
  {"id": 11, "levelNum": 11, "difficult": 1, "levelScene": "no_such_level", "unlockType": 1, "unlockPrice": 0}
)");
    Put(root / "Jsons/LevelData.json", table);

    // The roots set in this process do not reach a child process, so the folder is passed through
    // the environment. Error output is joined to standard output because popen reads only the
    // latter.
    std::string command = "ROOMLOCK_ASSETS='" + root.string() + "' '" ROOMLOCK_BUILD_DIR "/roomlock' --check-content 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // pclose gives a wait status, not an exit code. WIFEXITED comes first so that a crash is not
    // mistaken for the orderly exit with 1.
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_NE(out.find((root / "Scenes/level1.scene").string() +
                       ": Level1/levelObjs/round1/Container/FenceGate/Fence_03_props: Level1 (LevelControl1) holds it (field fenceGate)"),
              std::string::npos)
        << out;
    // The unbuilt level is reported but not counted as an error: the total checked next stays at
    // 1, for the broken path alone.
    EXPECT_NE(out.find("level 11: not built yet (no scene \"Scenes/no_such_level.scene\")"), std::string::npos) << out;
    EXPECT_NE(out.find("check-content: 1 content errors"), std::string::npos) << out;
}

}  // namespace
