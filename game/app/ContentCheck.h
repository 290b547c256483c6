#pragma once
// ContentCheck: what `roomlock --check-content` and the per-level test prove about the content.
// Every error is one line naming the file, the object path and the reason:
//
//   .../Scenes/level2.scene: Level2/levelObjs/room1/Container/Icebox: LevelControl2 holds
//       "fridge" (field fridge) but there is no object at that path
//
//   - tables: the nine game tables and the prop looks load without a fault
//   - assets: every font, sound, video, texture, mesh, animation and atlas opens and decodes
//     (AssetCheck)
//   - prefabs: every prefab is built (under a switched-off holder, so nothing wakes): unknown
//     components and fields, values of the wrong type, prefabs that do not exist
//   - panels: a template "UIPanel/<kind>" with its panel component for every panel kind
//   - layout: every authored scene and prefab is in the scene layout (tools/scenefmt)
//   - levels: each row of the level table whose scene exists is entered as a player enters it;
//     what is logged while it loads is its error, then its script's contract is checked against
//     the scene (every exact name on an InteractiveBase, a suffixed name on the object before
//     the suffix with the component that sends it, every held path with the right type), and
//     its props (three memorials, none placed twice, none from another level) and its three
//     hints in all six languages. A row whose scene does not exist is "not built yet".
//     Then, in each level: nothing held inside a closed drawer, door, lid or water can be tapped
//     through it (ReachCheck), what a lock moves answers no tap of its own (LockCheck), and
//     each close-up's subject is on the screen and clear of the HUD and the dialog box
//     (SightCheck; said as a warning for now).
//   - other scenes (showcases): loaded once the levels are done
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Harness;
}

namespace game {

struct LevelData;
class LevelBaseControl;

struct ContentError {
    std::string file;     // the file the line is about (as the resource roots found it)
    std::string message;  // the whole line: file, object path, reason
};

struct LevelCheck {
    int levelNum = 0;
    std::string scene;
    bool built = false;  // false: its scene does not exist yet (not an error)
    std::vector<ContentError> errors;
    std::vector<ContentError> warnings;  // the sight check's findings (said, not failed)
};

class ContentCheck {
public:
    // The errors logged while `fn` runs; a line that does not name `file` gets it in front.
    // The sink set before (a test's) still sees every line.
    static std::vector<ContentError> Capture(const std::string& file, const std::function<void()>& fn);

    static std::vector<ContentError> CheckTables();
    // A prefab by resource path ("Prefabs/Kit/Room"); built and thrown away.
    static std::vector<ContentError> CheckPrefab(const std::string& path);
    static std::vector<ContentError> CheckPanels();
    // Scenes and prefabs of every resource root but the build's generated one.
    static std::vector<ContentError> CheckLayout();

    // Enters the level of `row` through the level manager (the first scene must be loaded and
    // its managers registered) and checks it; the level stays open for the caller.
    static LevelCheck CheckLevel(eng::Harness& harness, const LevelData& row);
    // The contract of a running level against its scene.
    static std::vector<ContentError> CheckContract(const LevelBaseControl& level, const std::string& file);
    // The props placed in the running level's scene (GamePropObj.gamePropId, GasFire.getPropId):
    // prop id → the object paths that give it.
    static std::map<int, std::vector<std::string>> PropsInScene();
    // The prop ids the prop looks table places in a level ("levels" holds its number).
    static std::vector<int> PropsOfLevel(int levelNum);
    static std::vector<ContentError> CheckProps(const LevelData& row, const std::string& file);
    static std::vector<ContentError> CheckHints(const LevelData& row);

    // The whole check for the command line: prints every error and the unbuilt levels; exit
    // code 0 only when there is no error.
    static int Run();
};

}  // namespace game
