/*
 * Carries the chosen level record across a scene change. PlayInLevel stores the record, then loads
 * its scene, whose controller reports itself through SetCurLevel as it wakes; the camera queries
 * go through that controller and answer null or false without one.
 */
#include "game/level/LevelManager.h"

#include "engine/asset/Resources.h"

#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/ui/ScenesManager.h"

namespace game {

void LevelManager::SetCurLevel(LevelBaseControl* control) { curLevelControl = control; }

CameraControl* LevelManager::GetCurLevelCamera() const {
    LevelBaseControl* level = curLevelControl.Get();
    return level ? level->GetCameraControl() : nullptr;
}

bool LevelManager::LevelCameraCanStepBack() const {
    CameraControl* cam = GetCurLevelCamera();
    return cam && cam->CanStepBack();
}

void LevelManager::PlayInLevel(std::shared_ptr<LevelData> levelData) {
    if (!levelData) {
        eng::Log::Error("PlayInLevel: no level record");
        return;
    }
    curLeveldata = levelData;
    // Counted before the load starts, so that failures during it fall after the mark.
    failuresAtLoad = eng::Resources::FailureCount();
    loadMarked = true;
    if (ScenesManager* scenes = ScenesManager::Instance()) scenes->LoadScene(levelData->levelScene);
}

void LevelManager::PlayInNextLevel() {
    if (!curLevelControl || !curLeveldata) return;
    LevelDataManager* levels = LevelDataManager::Instance();
    // Levels follow by number: after level 4 comes 5, and when no record has that number the
    // player returns to the menu.
    auto next = levels ? levels->GetLevelDataByLevelNum(curLeveldata->levelNum + 1) : nullptr;
    if (next)
        PlayInLevel(next);
    else
        QuitLevel();
}

void LevelManager::QuitLevel() {
    if (ScenesManager* scenes = ScenesManager::Instance()) scenes->LoadScene("start");
}

}  // namespace game
