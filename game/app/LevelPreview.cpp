/*
 * Drives the game from its first scene into one level and holds it at an asked view and facing.
 * Configure turns the command line into options, rewrites the arguments and calls Install, which
 * hooks Step in before each update. Step moves one shared state from stage to stage, with Failed
 * as the stage where problems end. SetTaps has to come after Install, which resets that state.
 * Finish turns the stage reached into the exit code once the run is over.
 */
#include "game/app/LevelPreview.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "engine/time/Time.h"
#include "game/data/JsonTools.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/hud/GamePanel.h"
#include "game/level/CameraControl.h"
#include "game/level/InteractiveBase.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelObjBase.h"
#include "game/level/RoomControl.h"
#include "game/native/DesktopPlugin.h"
#include "game/native/SDK.h"
#include "game/story/DialogPanel.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr const char* HOOK = "LevelPreview";
constexpr int SETTLE_FRAMES = 20;    // frames the level stands still before it counts as settled
constexpr float GIVE_UP_SECONDS = 60;  // game time to reach the level at all

// Off and Failed are resting stages: Step returns at once there, and it takes Install or Uninstall
// to leave them.
enum class Stage { Off, WaitManagers, Loading, Arranging, Settling, Settled, Failed };

struct State {
    LevelPreviewOptions options;
    Stage stage = Stage::Off;
    uint64_t stillSince = 0;  // frame from which the camera stood still at the asked view
    uint64_t settledAt = 0;
    float startedAt = 0;
    std::vector<std::string> taps;
    size_t tapsDone = 0;
};

State& S() {
    static State s;
    return s;
}

// Returns nothing so that Step can leave with "return Fail(...)". A picture run is ended here too,
// since it would otherwise wait for a settled level that never comes.
void Fail(const std::string& what) {
    eng::Log::Error("preview: %s", what.c_str());
    std::fprintf(stderr, "roomlock: %s\n", what.c_str());
    S().stage = Stage::Failed;
    if (S().options.quitWhenSettled) eng::Engine::quitRequested = true;
}

// The opening dialog is skipped: its box stays away, also when a level types its first line a
// moment after it starts (the box would show up empty in the picture).
void HideDialog(LevelBaseControl* level) {
    if (GamePanel* hud = level ? level->GetGamePanel() : nullptr)
        if (DialogPanel* dialog = hud->GetDialogPanel()) dialog->gameObject->SetActive(false);
}

// The story, the guide and anything else a level opens over its HUD, and the dialog box.
void CloseWhatCoversTheLevel(LevelBaseControl* level) {
    if (DesktopPlugin::IsAdvertShown()) DesktopPlugin::PressClose();
    if (DesktopPlugin::IsBannerShown()) SDK::hideBanner();
    // At most 16 pops in one call, so a panel that stays on the stack cannot hang the frame. Step
    // calls this on each Arranging and Settling frame, so a panel that opens late goes as well.
    if (UIManager* ui = UIManager::Instance())
        for (size_t i = 0; i < 16 && ui->StackCount() > 0; i++) {
            auto top = ui->PeekUi();
            if (!top || top->type == UIType::GamePanel) break;
            ui->PopUi();
        }
    HideDialog(level);
    if (GamePanel* hud = level->GetGamePanel())
        if (S().options.hideHud) hud->gameObject->SetActive(false);
}

// The camera at yaw facing*90 at once, with the walls of that facing.
void FaceAtOnce(LevelBaseControl* level, int facing) {
    CameraControl* cam = level->GetCameraControl();
    if (!cam) return;
    // Set together with the transform so that the control and the picture agree on the yaw: facing
    // 3 gives 270 in both.
    cam->curRoateY = static_cast<float>(facing * 90);
    cam->transform->SetEulerAngles(eng::Vec3(0, cam->curRoateY, 0));
    if (auto* room = dynamic_cast<RoomControl*>(level->GetCurLevelObj())) room->RefreshWall();
}

// A level without a camera control counts as still, otherwise it would never get past Arranging.
bool CameraStill(LevelBaseControl* level) {
    CameraControl* cam = level->GetCameraControl();
    return !cam || (!cam->IsMovingCamera() && !cam->isRotateCamera);
}

void Step() {
    State& s = S();
    LevelManager* manager = LevelManager::Instance();
    switch (s.stage) {
        case Stage::Off:
        case Stage::Failed:
            return;
        case Stage::WaitManagers: {
            // The first scene registers the managers before its first frame.
            LevelDataManager* levels = LevelDataManager::Instance();
            if (!manager || !levels || !UIManager::Instance()) return;
            auto level = levels->GetLevelDataByLevelNum(s.options.levelNum);
            if (!level) return Fail("level " + std::to_string(s.options.levelNum) + " is not in the level table");
            // The time limit counts from here, so waiting for the managers does not use it up.
            s.startedAt = eng::Time::time();
            manager->PlayInLevel(level);
            // A picture needs no minimum loading time.
            if (auto entry = UIManager::Instance()->GetUiByType(UIType::LoadingPanel))
                if (auto* loading = entry->As<LoadingPanel>()) loading->minLoadTime = 0;
            s.stage = Stage::Loading;
            return;
        }
        case Stage::Loading: {
            if (eng::Time::time() - s.startedAt > GIVE_UP_SECONDS)
                return Fail("level " + std::to_string(s.options.levelNum) + " did not open within a minute");
            LevelBaseControl* level = manager ? manager->GetCurLevelControl() : nullptr;
            UIManager* ui = UIManager::Instance();
            // Used twice below: the scene counts as failed only once the panel has gone, and the
            // level counts as open only then too.
            bool loading = ui && ui->Check(UIType::LoadingPanel);
            // The loading panel gives up on a scene that cannot be read and leaves the menu up.
            if (auto row = LevelDataManager::Instance()->GetLevelDataByLevelNum(s.options.levelNum);
                row && !loading && LoadingPanel::LastFailedScene() == row->levelScene)
                return Fail("level " + std::to_string(s.options.levelNum) + " could not be loaded (its scene is damaged; the log says why)");
            // Past the level's first frame (views collected, view 0 shown) and the loading panel gone.
            if (!level || !level->GetCurLevelObj() || loading) return;
            s.stage = Stage::Arranging;
            [[fallthrough]];
        }
        case Stage::Arranging: {
            LevelBaseControl* level = manager ? manager->GetCurLevelControl() : nullptr;
            if (!level) return Fail("level " + std::to_string(s.options.levelNum) + " closed during the preview");
            CloseWhatCoversTheLevel(level);
            int views = static_cast<int>(level->AllLevelObjs().size());
            // The number of views is known only now that the level is open, so the real limit is
            // checked here: with 3 views, --view 3 fails and the message names views 0 to 2.
            if (s.options.view >= views)
                return Fail("--view " + std::to_string(s.options.view) + ": level " + std::to_string(s.options.levelNum) +
                            " has views 0 to " + std::to_string(views - 1));
            // The view change waits for a running camera move to end; the stage stays Arranging,
            // so the next frame tries again.
            if (!CameraStill(level)) return;
            LevelObjBase* view = level->AllLevelObjs()[s.options.view].Get();
            if (view && view != level->GetCurLevelObj()) level->ChangeCurLevelObj(view, CameraMoveEff::None, false);
            FaceAtOnce(level, s.options.facing);
            s.stillSince = eng::Time::frameCount();
            s.stage = Stage::Settling;
            return;
        }
        case Stage::Settling: {
            LevelBaseControl* level = manager ? manager->GetCurLevelControl() : nullptr;
            if (!level) return Fail("level " + std::to_string(s.options.levelNum) + " closed during the preview");
            CloseWhatCoversTheLevel(level);
            // Camera movement restarts the count: still since frame 100 means ready at 120, but a
            // move seen at frame 110 puts that off to 130.
            if (!CameraStill(level)) s.stillSince = eng::Time::frameCount();
            if (eng::Time::frameCount() < s.stillSince + SETTLE_FRAMES) return;
            // One tap per quiet spell, because a tap may move the camera. Two taps take at least
            // 60 frames: 20 before each and 20 after the last.
            if (s.tapsDone < s.taps.size()) {
                const std::string& path = s.taps[s.tapsDone++];
                eng::GameObject* obj = eng::GameObject::Find(path);
                InteractiveBase* target = obj ? obj->GetComponent<InteractiveBase>() : nullptr;
                if (!target) return Fail("--tap " + path + ": no interactive object there");
                target->DoInteractive();
                s.stillSince = eng::Time::frameCount();
                return;
            }
            s.stage = Stage::Settled;
            s.settledAt = eng::Time::frameCount();
            std::printf("level %d: view %d, facing %d\n", s.options.levelNum, s.options.view, s.options.facing);
            [[fallthrough]];
        }
        case Stage::Settled:
            // Only the dialog is still held back here. CloseWhatCoversTheLevel would also pop a
            // panel that was opened over the settled level.
            HideDialog(manager ? manager->GetCurLevelControl() : nullptr);
            // With lingerFrames 0 the fall through from Settling ends the run in the frame it
            // settles; with 30 and settledAt 200 it ends at frame 230.
            if (s.options.quitWhenSettled && eng::Time::frameCount() >= s.settledAt + s.options.lingerFrames)
                eng::Engine::quitRequested = true;
            return;
    }
}

// Accepts the text only when strtol reads it to its end, so "12a" is refused. The empty test is
// needed because strtol also stops at the terminator of an empty text. A number too large for long
// is clamped by strtol and then fails the range test. On failure out keeps its value.
bool ParseInt(const std::string& text, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// A fresh, temporary preference store: the player's saved game is not touched.
bool UseTemporaryData() {
    char dir[] = "/tmp/roomlock-level-preview-XXXXXX";
    if (!mkdtemp(dir)) return false;
    // Static because the exit handler captures nothing and runs after this function has returned.
    // It is built before the handler is registered, so it is destroyed only after the handler has
    // run.
    static std::string tempDir;
    tempDir = dir;
    eng::PlayerPrefs::SetDataDir(tempDir);
    std::atexit([] {
        // The store is closed before its folder is removed. The error_code form of remove_all
        // reports a failure without throwing, since an exception leaving an exit handler would
        // terminate the program.
        eng::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    });
    return true;
}

}  // namespace

// Sorts the arguments into its own options and those kept for the program. args is rewritten only
// after the level and its scene have been checked, so None and NotBuilt leave it as it came.
LevelPreview::Setup LevelPreview::Configure(std::vector<std::string>& args) {
    LevelPreviewOptions o;
    std::string level, view, facing, scene;
    bool picture = false, counted = false, ownData = false, panel = false;
    std::string panelKind;
    std::vector<std::string> kept, taps;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        // Checks only that something follows. In "--level --view" the second word is taken as the
        // level, and ParseInt refuses it later.
        if ((a == "--level" || a == "--view" || a == "--facing" || a == "--tap") && !hasValue) {
            std::fprintf(stderr, "roomlock: %s needs a number\n", a.c_str());
            return Setup::BadCommandLine;
        }
        if (a == "--level") level = args[++i];
        else if (a == "--view") view = args[++i];
        else if (a == "--facing") facing = args[++i];
        else if (a == "--no-hud") o.hideHud = true;
        else if (a == "--tap") taps.push_back(args[++i]);
        else {
            // These options are only looked at: i does not move on, so the option and its value
            // both end up in kept.
            if (a == "--scene" && hasValue) scene = args[i + 1];
            if (a == "--screenshot") picture = true;
            if (a == "--frames") counted = true;
            if (a == "--data-dir") ownData = true;
            if (a == "--panel" || a == "--language") panel = true;  // the panel preview has its own store
            if (a == "--panel" && hasValue) panelKind = args[i + 1];
            kept.push_back(a);
        }
    }
    if (level.empty() && scene.empty()) {
        if (!view.empty() || !facing.empty() || o.hideHud || !taps.empty()) {
            std::fprintf(stderr, "roomlock: --view, --facing, --tap and --no-hud need --level\n");
            return Setup::BadCommandLine;
        }
        return Setup::None;
    }
    // Read straight from the table, because the managers exist only once the first scene is
    // running.
    auto table = JsonTools::LoadTable<LevelData>("LevelData");
    std::shared_ptr<LevelData> row;
    if (!level.empty()) {
        if (!ParseInt(level, 1, 1000, o.levelNum)) {
            std::fprintf(stderr, "roomlock: --level wants a level number (got '%s')\n", level.c_str());
            return Setup::BadCommandLine;
        }
        for (auto& r : table)
            if (r->levelNum == o.levelNum) row = r;
        if (!row) {
            std::fprintf(stderr, "roomlock: --level %d: the level table has no such level\n", o.levelNum);
            return Setup::BadCommandLine;
        }
    } else if (!scene.empty()) {
        // A level's scene started on its own would miss the managers: open it as its level.
        for (auto& r : table)
            if (r->levelScene == scene) row = r;
        if (!row) return Setup::None;
        o.levelNum = row->levelNum;
    }
    if (!row) {
        if (!view.empty() || !facing.empty() || o.hideHud) {
            std::fprintf(stderr, "roomlock: --view, --facing and --no-hud need --level\n");
            return Setup::BadCommandLine;
        }
        return Setup::None;
    }
    if (!view.empty() && !ParseInt(view, 0, 1000, o.view)) {
        std::fprintf(stderr, "roomlock: --view wants a view number from 0 (got '%s')\n", view.c_str());
        return Setup::BadCommandLine;
    }
    if (!facing.empty() && !ParseInt(facing, 0, 3, o.facing)) {
        std::fprintf(stderr, "roomlock: --facing wants 0, 1, 2 or 3 (got '%s')\n", facing.c_str());
        return Setup::BadCommandLine;
    }
    if (!eng::SceneManager::SceneExists(row->levelScene)) {
        std::fprintf(stderr, "roomlock: level %d is not built yet (no scene \"Scenes/%s.scene\")\n", o.levelNum,
                     row->levelScene.c_str());
        return Setup::NotBuilt;
    }
    // The level is entered from the first scene, which the program loads anyway.
    args.clear();
    // Drops only the pair that names this level's scene: "--scene X --frames 5" becomes "--frames
    // 5" when X is that scene.
    for (size_t i = 0; i < kept.size(); i++) {
        if (kept[i] == "--scene" && i + 1 < kept.size() && kept[i + 1] == row->levelScene) {
            i++;
            continue;
        }
        args.push_back(kept[i]);
    }
    // Without a frame count of its own, a picture run gets one large enough that settling ends it,
    // not the count.
    if (picture && !counted) {
        args.push_back("--frames");
        args.push_back("100000000");
    }
    o.quitWhenSettled = picture;
    if (panel) o.lingerFrames = 30;  // the panel opens over the settled level and shows itself
    // The completion panel offers its way out after two seconds.
    if (panelKind == "CompletePanel") o.lingerFrames = 60 * 4;
    if (!ownData && !panel && !UseTemporaryData()) {
        std::fprintf(stderr, "roomlock: no temporary folder for the preferences\n");
        return Setup::BadCommandLine;
    }
    // This order matters: Install replaces the whole state and would wipe taps set before it.
    Install(o);
    SetTaps(std::move(taps));
    return Setup::Installed;
}

void LevelPreview::Install(const LevelPreviewOptions& options) {
    S() = State{};
    S().options = options;
    S().stage = options.levelNum > 0 ? Stage::WaitManagers : Stage::Off;
    // Removing the hook first keeps a repeated Install from running Step twice per frame.
    eng::Engine::RemoveHook(HOOK);
    eng::Engine::AddHook(eng::FramePhase::BeforeUpdate, HOOK, &Step);
}

void LevelPreview::SetTaps(std::vector<std::string> paths) {
    S().taps = std::move(paths);
    S().tapsDone = 0;
}

void LevelPreview::Uninstall() {
    eng::Engine::RemoveHook(HOOK);
    S() = State{};
}

bool LevelPreview::Settled() { return S().stage == Stage::Settled; }
bool LevelPreview::Failed() { return S().stage == Stage::Failed; }

// Stays true after settling or failing, so callers that wait for the level have to ask Settled and
// Failed too.
bool LevelPreview::Active() { return S().stage != Stage::Off; }

int LevelPreview::Finish(int appCode) {
    // The program's own error code wins over the preview's. An unsettled level counts as a failure
    // only for a picture run; closing an interactive one early gives 0.
    if (appCode != 0) return appCode;
    if (Failed()) return 1;
    if (S().options.quitWhenSettled && !Settled()) {
        std::fprintf(stderr, "roomlock: level %d was not ready when the run ended\n", S().options.levelNum);
        return 1;
    }
    return 0;
}

}  // namespace game
