/*
 * Brings the tests into level 7 and wraps the taps they repeat there. EnterLevel7 must succeed
 * first, since Back and Face use the level control without checking it for null. The camera is
 * allowed to settle around taps and turns, so a tap is aimed from a resting view.
 */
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
#include "game/ui/UIManager.h"

namespace leveltest {

void Level7Test::EnterLevel7() {
    StartGame();
    auto* levels = game::LevelDataManager::Instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->allLevelDataList.size(), 7u);
    // The list counts from 0, so index 5 is level 6 and index 6 is level 7; passing the former is
    // what makes the latter playable.
    levels->allLevelDataList[5]->SetIsHavePass(true);
    ASSERT_TRUE(levels->allLevelDataList[6]->IsCanPlay());
    game::UIManager::Instance()->PopAll();
    harness->Frame();
    game::LevelManager::Instance()->PlayInLevel(levels->allLevelDataList[6]);
    ASSERT_TRUE(harness->RunUntil([] { return eng::SceneManager::GetActiveSceneName() == "level7"; }, 10));
    // The scene's name can match before the manager holds this level's control, so that is waited
    // for separately.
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

bool Level7Test::Tap(const std::string& path) {
    SettleCamera();
    return TapObj(path);
}

void Level7Test::Take(const std::string& path) {
    ASSERT_TRUE(Tap(path)) << path;
    CloseProp();
}

void Level7Test::Back() {
    SettleCamera();
    game::GamePanel* hud = Level7()->GetGamePanel();
    ASSERT_TRUE(TapUi(hud->CameraBackBtn()));
    SettleCamera();
    harness->Frames(2);
}

void Level7Test::Face(float yaw) {
    game::CameraControl* cam = Level7()->GetCameraControl();
    for (int i = 0; i < 4; i++) {
        // Brings the yaw into 0 to 360, so -90 compares as 270; a target of 360 would never match.
        float cur = std::fmod(cam->curRoateY + 360.0f, 360.0f);
        if (cur == yaw) return;
        // The shorter way round, as a player would swipe.
        float diff = std::fmod(yaw - cur + 360.0f, 360.0f);
        SettleCamera();
        // From 0 to 270 the difference is 270, so one turn of -1 does it; exactly 180 goes by +1
        // turns.
        Turn(diff > 180 ? -1 : 1);
        SettleCamera();
    }
    ADD_FAILURE() << "the camera did not reach yaw " << yaw;
}

// Leaves the camera in the box's close-up, so callers follow with Back.
void Level7Test::PlugIn(const std::string& focusPath, const std::string& socketPath, int id) {
    ASSERT_TRUE(Tap(focusPath)) << focusPath;
    SettleCamera();
    SelectProp(id);
    ASSERT_TRUE(Tap(socketPath)) << socketPath;
}

}  // namespace leveltest
