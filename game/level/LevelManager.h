#pragma once
// LevelManager: which level record is being played and which controller runs it; moves the
// player into a level, on to the next one, or back to the menu scene.
#include <memory>

#include "game/core/Singleton.h"
#include "game/ui/LevelSession.h"

namespace game {

struct LevelData;
class LevelBaseControl;
class CameraControl;

class LevelManager : public Singleton<LevelManager>, public LevelSession {
public:
    std::shared_ptr<LevelData> curLeveldata;  // set before the level's scene loads; kept after leaving
    eng::Ref<LevelBaseControl> curLevelControl;
    // Resource failures counted when the level's load began; what failed since is its fault.
    size_t failuresAtLoad = 0;
    bool loadMarked = false;

    LevelBaseControl* GetCurLevelControl() const { return curLevelControl.Get(); }
    std::shared_ptr<LevelData> GetCurLevelData() const override { return curLeveldata; }
    void SetCurLevel(LevelBaseControl* control);
    CameraControl* GetCurLevelCamera() const;
    void PlayInLevel(std::shared_ptr<LevelData> levelData) override;
    void PlayInNextLevel();
    void QuitLevel() override;

    // LevelSession, for the menus.
    bool InLevel() const override { return GetCurLevelControl() != nullptr; }
    bool LevelCameraCanStepBack() const override;

protected:
    void Awake() override { SetCurrent(this, this); }
};

}  // namespace game
