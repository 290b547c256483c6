/*
 * Gives the UI tests their common ground: resource roots, registered managers, and lookup and
 * tapping of objects on the canvas. SetUp chooses the roots first; a test then loads its scene if
 * it needs one and calls RegisterManagers before it asks for a manager. Taps by path are resolved
 * through Ui and end in the overload that takes an object.
 */
#include "tests/game/ui_test_env.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/app/GameEntry.h"
#include "game/level/LevelManager.h"
#include "game/native/AdsManager.h"
#include "game/ui/ScenesManager.h"
#include "game/ui/UIManager.h"

namespace uitest {

void UiTest::SetUp() {
    GameTest::SetUp();
    // Menu fixtures first, then the shipped templates and tables.
    UseRoots({UiFixtures(), ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
}

std::string UiTest::UiFixtures(const std::string& sub) {
    std::string base = ROOMLOCK_TEST_FIXTURES "/ui_game";
    return sub.empty() ? base : base + "/" + sub;
}

void UiTest::RegisterManagers() {
    MakeManagerRoot();
    game::UIManager::RegistSingleton();
    game::ScenesManager::RegistSingleton();
    // On an inactive object: the registration without the entry's own start (no main menu).
    eng::GameObject* entryObj = eng::GameObject::Create("Entry");
    entryObj->SetActive(false);
    entryObj->AddComponent<game::GameEntry>()->RegistSingle();
    game::AudioManager::RegistSingleton();
    game::LevelManager::RegistSingleton();
    game::AdsManager::RegistSingleton();
    // Comes last, so logging is on whatever the registrations did.
    eng::Log::SetEnabled(true);
}

eng::GameObject* UiTest::Ui(const std::string& path) {
    // Looked up on every call, because a scene change can replace the canvas.
    eng::GameObject* canvas = eng::GameObject::Find("Canvas");
    if (!canvas) return nullptr;
    eng::Transform* t = canvas->transform()->Find(path);
    return t ? t->gameObject : nullptr;
}

bool UiTest::TapUi(const std::string& path) { return TapUi(Ui(path)); }

bool UiTest::TapUi(eng::GameObject* obj) {
    // A missing or inactive object is a plain false, which a caller may answer with another
    // attempt; a covered one also fails the test.
    if (!obj || !obj->IsActiveInHierarchy()) return false;
    if (!harness->TapUi(obj)) {
        ADD_FAILURE() << "tap on " << obj->name << " does not reach it (the log says what covers it)";
        return false;
    }
    return true;
}

}  // namespace uitest
