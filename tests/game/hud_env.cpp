/*
 * Builds the world that the HUD and story tests run in and lets them reach UI objects by path and
 * tap them. SetUp registers the managers and leaves an empty panel stack; a test then calls
 * LoadLevel, which fills the level and hud pointers that the tests work on. Loading again replaces
 * both, so pointers into an earlier level must not be kept. Lookups answer a missing object with
 * null, which the tap helpers turn into false.
 */
#include "tests/game/hud_env.h"

#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/data/GamePropData.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/hud/GamePanel.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/native/SDK.h"
#include "game/ui/ScenesManager.h"
#include "game/ui/UIManager.h"

namespace hudtest {

std::string HudFixtures() { return ROOMLOCK_TEST_FIXTURES "/hud"; }

void HudTest::SetUp() {
    GameTest::SetUp();
    UseRoots({HudFixtures(), ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    RegisterTables();
    // The managers have to exist before the first frame below, because opening the menu and
    // emptying the stack both go through them.
    game::UIManager::RegistSingleton();
    game::LevelManager::RegistSingleton();
    game::ScenesManager::RegistSingleton();
    game::AudioManager::RegistSingleton();
    // No advert overlays over the panels unless a test asks for the desktop plugin.
    game::SDK::SetBackend(game::NativeBackend::None);
    // The entry opens the main menu at its first frame; these tests start from an empty stack.
    harness->Frame();
    game::UIManager::Instance()->PopAll();
    harness->Frame();
}

void HudTest::TearDown() {
    // Time scale and backend are static settings that outlive the test, so both are put back for
    // the next one.
    eng::Time::SetTimeScale(1);
    game::SDK::SetBackend(game::NativeBackend::Desktop);
    GameTest::TearDown();
}

void HudTest::LoadLevel(int levelRecordId) {
    auto record = std::make_shared<game::LevelData>();
    record->id = levelRecordId;
    record->levelNum = 1;
    record->levelScene = "hud_level";
    // A table record, when the id is found, replaces the made-up one, so passes and best times
    // survive a reload. Whatever scene that record names, the fixture scene is the one loaded
    // below.
    if (auto* levels = game::LevelDataManager::Instance())
        for (auto& r : levels->allLevelDataList)
            if (r->id == levelRecordId) record = r;
    // Set ahead of the scene load, so the level control has its record from its first frame on.
    game::LevelManager::Instance()->curLeveldata = record;
    // As the loading panel does before a switch: the old scene takes its panels with it.
    game::UIManager::Instance()->ClearCurStack();
    ASSERT_TRUE(eng::SceneManager::LoadScene("hud_level"));
    game::ScenesManager::Instance()->curScene = "hud_level";
    harness->Frames(2);
    level = game::LevelManager::Instance()->GetCurLevelControl();
    ASSERT_NE(level, nullptr);
    hud = level->GetGamePanel();
    ASSERT_NE(hud, nullptr);
}

std::shared_ptr<game::GamePropData> HudTest::Prop(int id) {
    // The expectation records a failure but does not stop the test, so a missing id still reaches
    // the caller as null.
    auto data = game::GamePropDatamanager::Instance()->GetDataById(id);
    EXPECT_NE(data, nullptr) << "prop " << id << " is not in the table";
    return data;
}

// Name key, atlas and sprite are the same for every made-up prop; tests tell them apart by id or
// by the record itself.
std::shared_ptr<game::GamePropData> HudTest::MakeProp(int id, bool isCanGet, bool isShow3D, int propType,
                                                      std::string renderPath) {
    auto p = std::make_shared<game::GamePropData>();
    p->id = id;
    p->_nameKey = "PROP_NAME_2";
    p->atlasName = "HudIcons";
    p->spriteName = "wide";
    p->renderPath = std::move(renderPath);
    p->isCanGet = isCanGet;
    p->isShow3D = isShow3D;
    p->propType = propType;
    return p;
}

eng::Vec2 HudTest::ScreenCentreOf(eng::GameObject* obj) {
    auto* rt = obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
    // The point (-1, -1) stands for an object that is missing or has no rectangle; TapUi rejects
    // negative coordinates.
    return rt ? rt->WorldRect().center() : eng::Vec2(-1, -1);
}

bool HudTest::TapUi(eng::GameObject* obj) {
    if (!obj || !obj->IsActiveInHierarchy()) return false;
    eng::Vec2 p = ScreenCentreOf(obj);
    if (p.x < 0 || p.y < 0) return false;
    // The tap goes to a screen point, not to the object, so true means it was sent; a panel lying
    // on top would receive it instead. Callers check the effect.
    harness->Tap(p);
    return true;
}

bool HudTest::TapUi(const std::string& path) { return TapUi(Obj(path)); }

eng::GameObject* HudTest::Obj(const std::string& path) {
    size_t slash = path.find('/');
    // For "Canvas/GamePanel/pauseBtn" the root is "Canvas" and the rest is searched below it.
    // Without a slash the whole path is the root's name.
    eng::GameObject* root = eng::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    eng::Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject : nullptr;
}

eng::GameObject* HudTest::Part(const eng::Component* panel, const std::string& path) {
    if (!panel) return nullptr;
    eng::Transform* t = panel->transform->Find(path);
    return t ? t->gameObject : nullptr;
}

eng::Text* HudTest::TextAt(const std::string& path) {
    eng::GameObject* o = Obj(path);
    return o ? o->GetComponent<eng::Text>() : nullptr;
}

std::string HudTest::Lang(const std::string& key) { return game::LanguageManager::Instance()->GetLanguageByKey(key); }

}  // namespace hudtest
