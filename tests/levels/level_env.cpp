/*
 * Plays the real game headless for the level tests: the fixture gives each test its own data
 * folder and harness, and its helpers act on the game by taps and read results back from the
 * game's managers. SetUp comes first, since almost every helper works through `harness`; StartGame
 * or an entry helper must then bring up the managers and a level. Taps narrow down from a path to
 * an object to a screen point, and one that cannot land adds a test failure and returns false.
 * Waits run frames until a condition holds or the seconds run out.
 */
#include "tests/levels/level_env.h"

#include <cstdio>
#include <filesystem>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/FatalContentError.h"
#include "game/data/GamePropData.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelDataManager.h"
#include "game/level/CameraControl.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/level/LevelManager.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataConst.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/data/UserDataManager.h"
#include "game/level/LevelBaseControl.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayScript.h"
#include "game/story/DialogPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/MainUi.h"
#include "game/ui/UIManager.h"

namespace leveltest {

namespace fs = std::filesystem;

// The old roots are saved before they are replaced, for TearDown to put back. The data folder and
// the log sink are set before the harness exists, so they are in place from its first frame.
void LevelTest::SetUp() {
    savedRoots = eng::Resources::Roots();
    eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    eng::Resources::ClearCache();
    // mkdtemp writes the final name over the X's, so this must be a writable array. When it fails,
    // dataDir stays empty and TearDown removes nothing.
    char tmpl[] = "/tmp/roomlock-level-test-XXXXXX";
    dataDir = mkdtemp(tmpl) ? tmpl : "";
    eng::PlayerPrefs::SetDataDir(dataDir);
    // The sink holds a raw pointer to this fixture, so TearDown has to unset it before the object
    // dies. Error lines alone are kept.
    eng::Log::SetSink(
        [](eng::LogLevel level, const std::string& text, void* self) {
            if (level == eng::LogLevel::Error) static_cast<LevelTest*>(self)->errors.push_back(text);
        },
        this);
    harness = std::make_unique<eng::Harness>();
    game::FatalContentError::Clear();
}

// The harness goes first, while the sink, data folder and roots it ran with are still in place.
// The preferences are closed before their folder is deleted. The rest are process-wide settings
// that would carry over into the next test.
void LevelTest::TearDown() {
    harness.reset();
    eng::Log::SetSink(nullptr, nullptr);
    eng::Log::SetEnabled(true);
    eng::Time::SetTimeScale(1);
    game::FatalContentError::Clear();
    game::MainUi::oepnHandler = nullptr;
    eng::PlayerPrefs::Close();
    if (!dataDir.empty()) fs::remove_all(dataDir);
    eng::Resources::SetRoots(savedRoots);
    eng::Resources::ClearCache();
}

// A failed ASSERT leaves only this function and the caller runs on, so EnterLevel checks the data
// manager again itself.
void LevelTest::StartGame() {
    ASSERT_TRUE(eng::SceneManager::LoadScene("start"));
    harness->Frames(3);
    eng::Log::SetEnabled(true);  // the entry switches the log off; the tests read it
    ASSERT_TRUE(WaitPanel(game::UIType::MainUi));
}

void LevelTest::EnterLevelFromMenu(int num) {
    auto* ui = game::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    auto* menu = ui->GetUiByType(game::UIType::MainUi) ? ui->GetUiByType(game::UIType::MainUi)->As<game::MainUi>() : nullptr;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(TapUi(menu->startGameText->gameObject));
    ASSERT_TRUE(WaitPanel(game::UIType::SelectLevelPanel));
    std::string card = "selectBg/Scroll View/Viewport/Content";
    auto entry = ui->GetUiByType(game::UIType::SelectLevelPanel);
    eng::Transform* content = entry->uiBase->transform->Find(card);
    ASSERT_NE(content, nullptr);
    // Cards are taken by position and `num` starts at 1: level 3 is child 2, so at least three
    // children must exist.
    ASSERT_GE(content->childCount(), num);
    eng::Transform* btn = content->GetChild(num - 1)->Find("startBtn");
    ASSERT_NE(btn, nullptr);
    ASSERT_TRUE(TapUi(btn->gameObject));
    std::string scene = "level" + std::to_string(num);
    ASSERT_TRUE(harness->RunUntil([&] { return eng::SceneManager::GetActiveSceneName() == scene; }, 10)) << scene << " did not load";
    // The scene's name can be right before the level manager has its controller, and Level() is
    // null until then, hence a second wait.
    ASSERT_TRUE(harness->RunUntil([] { return game::LevelManager::Instance()->GetCurLevelControl() != nullptr; }, 5));
    harness->Frames(2);
}

// Compares level numbers, not list positions: PassLevels(2) marks levels 1 and 2 and leaves later
// ones as they are, so it never takes a pass back.
void LevelTest::PassLevels(int upTo) {
    auto* levels = game::LevelDataManager::Instance();
    ASSERT_NE(levels, nullptr) << "StartGame first";
    for (const auto& level : levels->allLevelDataList)
        if (level->levelNum <= upTo) level->SetIsHavePass(true);
}

// Skips the selection panel, so the level need not be unlocked by earlier ones here. The scene
// name comes from the record, while EnterLevelFromMenu builds it from the number.
void LevelTest::EnterLevel(int num) {
    StartGame();
    auto* levels = game::LevelDataManager::Instance();
    ASSERT_NE(levels, nullptr);
    auto record = levels->GetLevelDataByLevelNum(num);
    ASSERT_NE(record, nullptr) << "no level " << num << " in the level table";
    game::UIManager::Instance()->PopAll();
    harness->Frame();
    game::LevelManager::Instance()->PlayInLevel(record);
    std::string scene = record->levelScene;
    ASSERT_TRUE(harness->RunUntil([&] { return eng::SceneManager::GetActiveSceneName() == scene; }, 10)) << scene << " did not load";
    ASSERT_TRUE(harness->RunUntil([] { return game::LevelManager::Instance()->GetCurLevelControl() != nullptr; }, 5));
    harness->Frames(2);
}

bool LevelTest::IsOpen(game::UIType type) const {
    auto* ui = game::UIManager::Instance();
    return ui && ui->Check(type);
}

// A time-out only returns false and adds no failure, so callers wrap this in ASSERT_TRUE.
bool LevelTest::WaitPanel(game::UIType type, float seconds) {
    return harness->RunUntil([&] { return IsOpen(type); }, seconds);
}

// IsOpen is also false without a UI manager, so this succeeds at once before the game has started.
bool LevelTest::WaitNoPanel(game::UIType type, float seconds) {
    return harness->RunUntil([&] { return !IsOpen(type); }, seconds);
}

bool LevelTest::TapUi(eng::GameObject* obj) {
    if (!obj || !obj->IsActiveInHierarchy()) {
        ADD_FAILURE() << "tap on a missing or hidden UI element " << (obj ? obj->name : "");
        return false;
    }
    if (!harness->TapUi(obj)) {
        ADD_FAILURE() << "tap on " << obj->name << " does not reach it (the log says what covers it)";
        return false;
    }
    return true;
}

// The path is relative to the panel's own transform, unlike TapUiPath. A missing manager, panel or
// child all end as a null `t` and share one message.
bool LevelTest::TapPanelPart(game::UIType type, const std::string& path) {
    auto* ui = game::UIManager::Instance();
    auto entry = ui ? ui->GetUiByType(type) : nullptr;
    game::UIBase* panel = entry ? entry->uiBase.Get() : nullptr;
    eng::Transform* t = panel ? panel->transform->Find(path) : nullptr;
    if (!t) {
        ADD_FAILURE() << "no " << path << " on panel " << game::UITypeName(type);
        return false;
    }
    return TapUi(t->gameObject);
}

bool LevelTest::TapUiPath(const std::string& path) {
    eng::GameObject* obj = eng::GameObject::Find(path);
    if (!obj) {
        ADD_FAILURE() << "no UI element " << path;
        return false;
    }
    return TapUi(obj);
}

std::string LevelTest::LevelObjsPath() const {
    game::LevelBaseControl* level = Level();
    return level && level->levelObjRoot ? level->levelObjRoot->GetPath() + "/" : "";
}

namespace {
// True when the first collider on the ray belongs to the target or to something below it. `got`
// tells the two false results apart: null means the ray met nothing, otherwise it is the object in
// the way.
bool HitsTarget(const eng::Camera& cam, eng::Vec2 p, const eng::GameObject* target, eng::GameObject** got) {
    eng::RaycastHit hit;
    *got = nullptr;
    if (!eng::Physics::Raycast(cam.ScreenPointToRay(p), hit)) return false;
    *got = hit.collider->gameObject;
    // Walks up from the hit: a ray that meets a clock's hand still counts for the clock, because
    // the hand's parent is the target.
    for (eng::GameObject* o = *got; o; o = o->Parent())
        if (o == target) return true;
    return false;
}
}  // namespace

bool VisiblePointOf(eng::Harness& harness, const std::string& path, eng::Vec2& p, std::string& why) {
    if (!harness.ScreenPointOf(path, p)) {
        why = "no screen point for " + path;
        return false;
    }
    eng::GameObject* target = eng::GameObject::Find(path);
    eng::Camera* cam = eng::Camera::main();
    eng::GameObject* got = nullptr;
    // The order matters: HitsTarget fills `got` before it is read. A ray that meets nothing also
    // keeps the middle, so an object without a collider can still be tapped.
    if (!cam || !target || HitsTarget(*cam, p, target, &got) || !got) return true;  // nothing in the way
    // A finger lands where it sees the object: the first point of its bounds, row by row from
    // the top, whose ray meets it.
    if (auto* col = target->GetComponent<eng::Collider>()) {
        eng::Vec3 mn, mx;
        col->WorldBounds(mn, mx);
        eng::Vec2 lo(1e9f), hi(-1e9f);
        // The bits of i choose the corner: i = 5 (binary 101) takes max x, min y, max z. All eight
        // are projected, since in perspective any of them may be the outermost on screen.
        for (int i = 0; i < 8; i++) {
            eng::Vec3 c = cam->WorldToScreenPoint(eng::Vec3((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z));
            lo = glm::min(lo, eng::Vec2(c)), hi = glm::max(hi, eng::Vec2(c));
        }
        constexpr int N = 9;
        // Kept apart from `got`, which must still name what covers the middle for the message at
        // the end.
        eng::GameObject* other = nullptr;
        for (int y = N - 1; y >= 0; y--)
            for (int x = 0; x < N; x++) {
                // Samples the middles of a 9 by 9 grid, so no ray runs along the very edge: with
                // lo.x = 100 and a width of 90, x = 0 gives 105 and x = 8 gives 185.
                eng::Vec2 q = lo + (hi - lo) * eng::Vec2((x + 0.5f) / N, (y + 0.5f) / N);
                if (HitsTarget(*cam, q, target, &other)) {
                    p = q;
                    return true;
                }
            }
    }
    why = "a tap on " + path + " hits " + (got ? got->transform()->GetPath() : std::string("nothing"));
    return false;
}

// The point is worked out from the camera's present pose, so the camera must be at rest or the tap
// would land beside the object.
bool LevelTest::TapObj(const std::string& path) {
    SettleCamera();
    // The tap must land on the object itself (or a part of it), not on something in front.
    eng::Vec2 p;
    std::string why;
    if (!VisiblePointOf(*harness, path, p, why)) {
        ADD_FAILURE() << why;
        return false;
    }
    harness->Tap(p);
    harness->Frame();
    return true;
}

// Stops as soon as LastDialog is empty. A dialog still open after n taps is no failure here, so a
// test that needs it gone must check.
void LevelTest::DismissDialog(int n) {
    for (int i = 0; i < n && !LastDialog().empty(); i++) {
        harness->Tap(eng::Vec2(960, 700));
        harness->Frames(2);
    }
}

// The story must be open already, as nothing waits for it. At most ten taps, 0.2 s apart, then up
// to 3 s for the panel to go.
void LevelTest::PassStory() {
    ASSERT_TRUE(IsOpen(game::UIType::StartBgPanel));
    for (int i = 0; i < 10 && IsOpen(game::UIType::StartBgPanel); i++) {
        harness->Tap(eng::Vec2(960, 540));
        harness->Seconds(0.2f);
    }
    ASSERT_TRUE(WaitNoPanel(game::UIType::StartBgPanel, 3));
}

void LevelTest::PassGuide() {
    ASSERT_TRUE(WaitPanel(game::UIType::GuidePanel, 2));
    for (int page = 0; page < 5; page++) ASSERT_TRUE(TapPanelPart(game::UIType::GuidePanel, "Container/nextBtn")) << page;
    ASSERT_TRUE(WaitNoPanel(game::UIType::GuidePanel, 2));
}

// The finger goes from x = 960 to 1080 for dir +1, or to 840 for -1. The frame between move and
// release lets the game see the moved touch, and settling at both ends lets turns follow one
// another.
void LevelTest::Turn(int dir) {
    SettleCamera();
    eng::Vec2 from(960, 300);
    harness->Press(from);
    // A one-frame swipe past the turn threshold; a swipe to the right turns by +90.
    eng::Input::FeedTouch(0, eng::TouchPhase::Moved, from + eng::Vec2(120.0f * dir, 0));
    harness->Frame();
    harness->Release(from + eng::Vec2(120.0f * dir, 0));
    SettleCamera();
}

// Returns at once where there is no level or camera control. The 3 s limit is not reported: a
// camera still moving then does not fail the test by itself.
void LevelTest::SettleCamera() {
    game::CameraControl* cam = Level() ? Level()->GetCameraControl() : nullptr;
    if (!cam) return;
    harness->RunUntil([cam] { return !cam->IsMovingCamera() && !cam->isRotateCamera; }, 3);
    harness->Frame();
}

game::LevelBaseControl* LevelTest::Level() const {
    auto* manager = game::LevelManager::Instance();
    return manager ? manager->GetCurLevelControl() : nullptr;
}

// A missing record fails the test here, so the neutral values that Passed, FastestTime and
// MemorialRecord then return cannot pass unnoticed.
std::shared_ptr<game::LevelData> LevelTest::Record(int num) const {
    auto* levels = game::LevelDataManager::Instance();
    auto record = levels ? levels->GetLevelDataByLevelNum(num) : nullptr;
    if (!record) ADD_FAILURE() << "no level " << num << " in the level table";
    return record;
}

bool LevelTest::Passed(int num) const {
    auto r = Record(num);
    return r && r->IsHavePass();
}

// The stored key ends in the record's id, not in the level number, so the record has to be looked
// up first.
float LevelTest::FastestTime(int num) const {
    auto r = Record(num);
    return r ? game::PlayerPrefsTool::GetFloat(game::LevelDataConst::LEVEL_MOST_SPEED + std::to_string(r->id), 0) : 0;
}

int LevelTest::MemorialRecord(int num) const {
    auto r = Record(num);
    return r ? r->GetCurMostMemorial() : 0;
}

int LevelTest::Eyes() const {
    auto* user = game::UserDataManager::Instance();
    if (!user) ADD_FAILURE() << "no user data manager";
    return user ? user->CurEyeNum() : 0;
}

// Any missing link, or a hidden box, gives "", which is what ends DismissDialog.
std::string LevelTest::LastDialog() const {
    game::LevelBaseControl* level = Level();
    game::GamePanel* hud = level ? level->GetGamePanel() : nullptr;
    game::DialogPanel* d = hud ? hud->GetDialogPanel() : nullptr;
    if (!d || !d->gameObject->IsActiveInHierarchy() || !d->TypeWrite()) return "";
    return d->TypeWrite()->curStr;
}

std::string LevelTest::Lang(const std::string& key) const {
    return game::LanguageManager::Instance()->GetLanguageByKey(key);
}

void LevelTest::CloseProp() {
    ASSERT_TRUE(WaitPanel(game::UIType::PropMessagePanel, 1));
    ASSERT_TRUE(TapPanelPart(game::UIType::PropMessagePanel, "okBtn"));
    ASSERT_TRUE(WaitNoPanel(game::UIType::PropMessagePanel, 1));
}

void LevelTest::Take(const std::string& path) {
    ASSERT_TRUE(TapObj(path)) << path;
    CloseProp();
}

void LevelTest::Focus(const std::string& path) {
    ASSERT_TRUE(TapObj(path)) << path;
    SettleCamera();
}

void LevelTest::Back() {
    ASSERT_TRUE(TapUi(Level()->GetGamePanel()->CameraBackBtn()));
    SettleCamera();
}

// The path is looked up anew for each tap, so the object may move between taps. Five taps take at
// least 2 s of game time.
void LevelTest::Taps(const std::string& path, int n) {
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(TapObj(path)) << path;
        harness->Seconds(0.4f);
    }
}

// Ids come in slot order with empty slots left out, so an index here need not be the slot's index.
std::vector<int> LevelTest::Inventory() const {
    std::vector<int> ids;
    game::LevelBaseControl* level = Level();
    if (!level || !level->GetGamePanel()) return ids;
    for (auto& s : level->GetGamePanel()->CurPropUiList())
        if (s && s->curData) ids.push_back(s->curData->id);
    return ids;
}

void LevelTest::SelectProp(int id) {
    game::LevelBaseControl* level = Level();
    ASSERT_NE(level, nullptr);
    // Tapping the selected slot again would let go of it, as the step below does on purpose, so a
    // prop already selected is left alone.
    if (level->IsSelectProp(id)) return;
    // A second slot tapped while one is selected offers a combination: let go of the first.
    if (auto cur = level->CurSelectProp())
        for (auto& s : level->GetGamePanel()->CurPropUiList())
            if (s && s->curData == cur) {
                ASSERT_TRUE(TapUi(s->gameObject));
                break;
            }
    ASSERT_EQ(level->CurSelectProp(), nullptr);
    for (auto& s : level->GetGamePanel()->CurPropUiList())
        if (s && s->curData && s->curData->id == id) {
            ASSERT_TRUE(TapUi(s->gameObject));
            ASSERT_TRUE(level->IsSelectProp(id)) << "slot of prop " << id << " tapped but not selected";
            return;
        }
    FAIL() << "prop " << id << " is not in the inventory";
}

bool LevelTest::ReplayRun::Has(const std::string& part) const {
    for (auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// Replaces the harness from SetUp with one of the wanted screen size and frame step. A script that
// does not load returns an empty run, with `done` false.
LevelTest::ReplayRun LevelTest::PlayReplay(const std::string& file, int width, int height, float step) {
    ReplayRun run;
    game::ReplayScript script;
    std::string error;
    if (!script.LoadFile(file, error)) {
        ADD_FAILURE() << error;
        return run;
    }
    if (step > 0) script.frameStep = step;
    // The clock steps as the replay counts, as `roomlock --replay` does.
    harness = std::make_unique<eng::Harness>(
        eng::HarnessOptions{.frameStep = script.frameStep, .screenWidth = width, .screenHeight = height});
    game::ReplayPlayer player(script, {});
    // Set before the first scene loads, so its events are recorded too. The callback refers to the
    // local `run`, which is fine because the player ends with this function.
    player.log.onLine = [&](const std::string& l) {
        run.lines.push_back(l);
        if (getenv("REPLAY_ECHO")) std::printf("%s\n", l.c_str());
    };
    if (!eng::SceneManager::LoadScene("start")) ADD_FAILURE() << "no start scene";
    // Caps the replay at about 300 s of game time whatever the step: some 18000 frames at 1/60 s,
    // 9000 at 1/30 s. The script acts before the frame that takes up its input.
    for (int i = 0; i < static_cast<int>(300 / script.frameStep) && !player.Done(); i++) {
        player.Tick();
        harness->Frame();
    }
    // Events may still follow the last step, so one more second runs and the log is polled once
    // more before the results are copied.
    harness->Seconds(1);
    player.log.Poll(player.Frame(), script.frameStep);
    run.done = player.Done();
    run.failures = player.Failures();
    // rfind from position 0 can match only at the start of a line, so lines that merely contain
    // the words are not reported.
    for (auto& l : player.log.lines)
        if (l.rfind("replay line", 0) == 0) ADD_FAILURE() << l;
    return run;
}

// Counts lines, not occurrences: an error that holds `part` twice counts once.
int LevelTest::ErrorsContaining(const std::string& part) const {
    int n = 0;
    for (auto& e : errors)
        if (e.find(part) != std::string::npos) n++;
    return n;
}

}  // namespace leveltest
