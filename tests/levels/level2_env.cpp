#include "tests/levels/level2_env.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/DialogData.h"
#include "game/data/DialogDataManager.h"
#include "game/data/GamePropData.h"
#include "game/data/LevelDataManager.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/story/DialogPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/UIManager.h"

namespace leveltest {

void RoomLevelTest::EnterLevel(int num) {
    StartGame();
    auto* levels = game::LevelDataManager::Instance();
    ASSERT_GE(static_cast<int>(levels->allLevelDataList.size()), num);
    game::UIManager::Instance()->PopAll();
    harness->Frame();
    game::LevelManager::Instance()->PlayInLevel(levels->allLevelDataList[num - 1]);
    std::string scene = "level" + std::to_string(num);
    ASSERT_TRUE(harness->RunUntil([&] { return eng::SceneManager::GetActiveSceneName() == scene; }, 10));
    ASSERT_TRUE(harness->RunUntil([this] { return Base() != nullptr; }, 5));
    harness->Frames(2);
    root = "Level" + std::to_string(num) + "/levelObjs/room1/";
}

void RoomLevelTest::Settle() {
    game::CameraControl* cam = Base() ? Base()->GetCameraControl() : nullptr;
    if (!cam) return;
    harness->RunUntil([cam] { return !cam->IsMovingCamera() && !cam->isRotateCamera; }, 3);
    harness->Frame();
}

eng::GameObject* RoomLevelTest::Obj(const std::string& path) const { return eng::GameObject::Find(root + path); }

bool RoomLevelTest::Tap(const std::string& path) {
    Settle();
    std::string full = root + path;
    eng::Vec2 p;
    if (!harness->ScreenPointOf(full, p)) {
        ADD_FAILURE() << "no screen point for " << full;
        return false;
    }
    eng::GameObject* target = eng::GameObject::Find(full);
    eng::RaycastHit hit;
    eng::Camera* cam = eng::Camera::main();
    if (!cam || !eng::Physics::Raycast(cam->ScreenPointToRay(p), hit)) {
        ADD_FAILURE() << "a tap on " << path << " hits nothing";
        return false;
    }
    bool onIt = false;
    for (eng::GameObject* o = hit.collider->gameObject; o; o = o->Parent())
        if (o == target) onIt = true;
    if (!onIt) {
        ADD_FAILURE() << "a tap on " << path << " hits " << hit.collider->gameObject->transform()->GetPath();
        return false;
    }
    harness->Tap(p);
    harness->Frame();
    return true;
}

std::string RoomLevelTest::Dialog() const {
    game::GamePanel* hud = Base() ? Base()->GetGamePanel() : nullptr;
    game::DialogPanel* d = hud ? hud->GetDialogPanel() : nullptr;
    if (!d || !d->gameObject->IsActiveInHierarchy() || !d->TypeWrite()) return "";
    return d->TypeWrite()->curStr;
}

bool RoomLevelTest::Says(int dialogId) const {
    auto d = game::DialogDataManager::Instance()->GetDataById(dialogId);
    return d && !Dialog().empty() && Dialog().find(Lang(d->languageKey)) != std::string::npos;
}

void RoomLevelTest::Dismiss() {
    for (int i = 0; i < 12 && !Dialog().empty(); i++) {
        harness->Tap(eng::Vec2(960, 700));
        harness->Frames(2);
    }
}

void RoomLevelTest::CloseProp() {
    ASSERT_TRUE(WaitPanel(game::UIType::PropMessagePanel, 3));
    ASSERT_TRUE(TapPanelPart(game::UIType::PropMessagePanel, "okBtn"));
    ASSERT_TRUE(WaitNoPanel(game::UIType::PropMessagePanel, 1));
}

void RoomLevelTest::Take(const std::string& path) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Tap(path)) << path;
    CloseProp();
}

void RoomLevelTest::Back() {
    ASSERT_TRUE(TapUi(Base()->GetGamePanel()->CameraBackBtn()));
    Settle();
}

void RoomLevelTest::Turn(int dir) {
    Settle();
    eng::Vec2 from(960, 300);
    harness->Press(from);
    eng::Input::FeedTouch(0, eng::TouchPhase::Moved, from + eng::Vec2(120.0f * dir, 0));
    harness->Frame();
    harness->Release(from + eng::Vec2(120.0f * dir, 0));
    Settle();
}

}  // namespace leveltest
