#pragma once
// LevelBaseControl: base of the per-level controllers. It sets the level up (HUD, camera rig,
// views), keeps the level's running state and offers the services interactive objects and level
// scripts call. Runs its first-frame step after the views' (executionOrder 100).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/level/CameraMoveEff.h"

namespace game {

struct LevelData;
struct GamePropData;
struct DialogData;
class CameraControl;
class LevelObjBase;
class GamePanel;

class LevelBaseControl : public eng::Component {
public:
    LevelBaseControl();

    float startTime = 0;                      // game clock at creation; the level's time runs from here
    eng::Ref<eng::Transform> levelObjRoot;    // the child "levelObjs"
    int curMemorialNum = 0;                   // memorial props collected in this run

    std::shared_ptr<GamePropData> CurSelectProp() const;
    bool IsSelectProp(int propId) const;
    CameraControl* GetCameraControl() const { return cameraControl.Get(); }
    LevelObjBase* GetCurLevelObj() const { return curLevelObj.Get(); }
    const std::vector<eng::Ref<LevelObjBase>>& AllLevelObjs() const { return allLevelObjs; }
    GamePanel* GetGamePanel() const { return gamePanel.Get(); }

    void ChangeCurLevelObj(LevelObjBase* levelObj, CameraMoveEff cameraMoveEff, bool isPlayVoice);
    virtual bool DoInteractObjLogic(const std::string& _name);
    virtual void GetGameProp(std::shared_ptr<GamePropData> propData);
    void GetGameProp(int propId);
    void UseCurProp();
    void UseProp(const std::vector<std::shared_ptr<GamePropData>>& usePropDatas);
    void ShowDialog(int dialogId);
    void ShowDialog(const std::vector<std::shared_ptr<DialogData>>& dialogDatas);
    void SaveRenderObj(const std::string& path, eng::GameObject* renderObj);
    eng::GameObject* GetRenderObj(const std::string& path) const;
    void FinishLevel();
    virtual void ShowOpenDialog();
    virtual void PlayBgmIn();

protected:
    void Awake() override;   // the creation step; overrides run it first
    void Start() override;   // the first-frame step; overrides run it first

    eng::Ref<CameraControl> cameraControl;
    std::vector<eng::Ref<LevelObjBase>> allLevelObjs;

private:
    eng::Ref<LevelObjBase> curLevelObj;
    eng::Ref<GamePanel> gamePanel;
    std::map<std::string, eng::Ref<eng::GameObject>> curRenderObjDic;
    std::shared_ptr<LevelData> curLevelData;
};

}  // namespace game
