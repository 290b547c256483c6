#include "tests/levels/level7_env.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/GamePropData.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelObjBase.h"
#include "game/story/DialogPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/UIManager.h"

namespace leveltest {

void Level7Test::EnterLevel7() {
    StartGame();
    auto* levels = game::LevelDataManager::Instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->allLevelDataList.size(), 7u);
    levels->allLevelDataList[5]->SetIsHavePass(true);
    ASSERT_TRUE(levels->allLevelDataList[6]->IsCanPlay());
    game::UIManager::Instance()->PopAll();
    harness->Frame();
    game::LevelManager::Instance()->PlayInLevel(levels->allLevelDataList[6]);
    ASSERT_TRUE(harness->RunUntil([] { return eng::SceneManager::GetActiveSceneName() == "level7"; }, 10));
    ASSERT_TRUE(harness->RunUntil([this] { return Level7() != nullptr; }, 5));
    harness->Frames(2);
}

game::LevelControl7* Level7Test::Level7() const {
    auto* manager = game::LevelManager::Instance();
    return manager ? dynamic_cast<game::LevelControl7*>(manager->GetCurLevelControl()) : nullptr;
}

int Level7Test::CurRoom() const {
    game::LevelControl7* level = Level7();
    if (!level) return -1;
    const auto& views = level->AllLevelObjs();
    for (size_t i = 0; i < views.size(); i++)
        if (views[i].Get() == level->GetCurLevelObj()) return static_cast<int>(i);
    return -1;
}

void Level7Test::Settle() {
    game::CameraControl* cam = Level7() ? Level7()->GetCameraControl() : nullptr;
    if (!cam) return;
    harness->RunUntil([cam] { return !cam->IsMovingCamera() && !cam->isRotateCamera; }, 3);
    harness->Frame();
}

bool Level7Test::Tap(const std::string& path) {
    Settle();
    return TapObj(path);
}

void Level7Test::CloseProp() {
    ASSERT_TRUE(WaitPanel(game::UIType::PropMessagePanel, 1));
    ASSERT_TRUE(TapPanelPart(game::UIType::PropMessagePanel, "okBtn"));
    ASSERT_TRUE(WaitNoPanel(game::UIType::PropMessagePanel, 1));
}

void Level7Test::Take(const std::string& path) {
    ASSERT_TRUE(Tap(path)) << path;
    CloseProp();
}

void Level7Test::Back() {
    Settle();
    game::GamePanel* hud = Level7()->GetGamePanel();
    ASSERT_TRUE(TapUi(hud->CameraBackBtn()));
    Settle();
    harness->Frames(2);
}

void Level7Test::Face(float yaw) {
    game::CameraControl* cam = Level7()->GetCameraControl();
    for (int i = 0; i < 4; i++) {
        float cur = std::fmod(cam->curRoateY + 360.0f, 360.0f);
        if (cur == yaw) return;
        // The shorter way round, as a player would swipe.
        float diff = std::fmod(yaw - cur + 360.0f, 360.0f);
        Settle();
        Turn(diff > 180 ? -1 : 1);
        Settle();
    }
    ADD_FAILURE() << "the camera did not reach yaw " << yaw;
}

std::string Level7Test::Dialog() const {
    game::LevelControl7* level = Level7();
    game::GamePanel* hud = level ? level->GetGamePanel() : nullptr;
    game::DialogPanel* d = hud ? hud->GetDialogPanel() : nullptr;
    if (!d || !d->gameObject->IsActiveInHierarchy() || !d->TypeWrite()) return "";
    return d->TypeWrite()->curStr;
}

void Level7Test::Dismiss(int n) {
    for (int i = 0; i < n && !Dialog().empty(); i++) {
        harness->Tap(eng::Vec2(960, 700));
        harness->Frames(2);
    }
}

void Level7Test::PlugIn(const std::string& focusPath, const std::string& socketPath, int id) {
    ASSERT_TRUE(Tap(focusPath)) << focusPath;
    Settle();
    SelectProp(id);
    ASSERT_TRUE(Tap(socketPath)) << socketPath;
}

}  // namespace leveltest
