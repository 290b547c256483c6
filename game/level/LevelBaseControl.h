#pragma once
// LevelBaseControl: base of the per-level controllers. It sets the level up (HUD, camera rig,
// views), keeps the level's running state and offers the services interactive objects and level
// scripts call. Runs its first-frame step after the views' (executionOrder 100).
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/CameraMoveEff.h"

namespace game {

struct LevelData;
struct GamePropData;
struct DialogData;
class CameraControl;
class LevelObjBase;
class GamePanel;
class LevelHud;
class UIBase;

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
    // The HUD panel as its own type (callers include game/hud/GamePanel.h); the level itself
    // talks to it only through LevelHud.
    template <class Panel = GamePanel>
    Panel* GetGamePanel() const {
        return dynamic_cast<Panel*>(gamePanel.Get());
    }

    void ChangeCurLevelObj(LevelObjBase* levelObj, CameraMoveEff cameraMoveEff, bool isPlayVoice);
    // Answers from the level's table of names (see the contract above).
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

    // One row group of the contract: an exact scene name (or name plus suffix), or a name ending.
    struct NameRule {
        std::string text;
        bool isEnding = false;
        std::function<bool(const std::string& _name)> handler;
    };
    // A field the script holds, filled from a scene path when the level wakes.
    struct HeldObject {
        std::string field;     // the field's name in the script
        std::string path;      // as the level's design gives it
        int view = -1;         // -1: the path is below "levelObjs"; k: below view k of allLevelObjs
        std::type_index type = typeid(void);  // what must be there (a component, or a plain object)
        std::function<bool(eng::Transform*)> bind;  // fills the field; false when the type is missing
        std::function<void()> clear;
    };
    static constexpr int LEVEL_OBJS = -1;

    const std::vector<NameRule>& NameRules() const { return nameRules; }
    const std::vector<HeldObject>& HeldObjects() const { return heldObjects; }
    // The rule DoInteractObjLogic uses for a name, or null (the name answers true).
    const NameRule* FindNameRule(const std::string& _name) const;
    // The object a held path names now, or null.
    eng::Transform* ResolveHeldPath(const HeldObject& held) const;
    // The scene path of a held object for messages: "levelObjs/<view>/<path>".
    std::string HeldPathText(const HeldObject& held) const;
    // What a held field must find there: a component's registered name, "Transform" or "GameObject".
    static std::string HeldTypeName(const HeldObject& held);
    // Scene name and level id for messages ("level2 (LevelControl2)").
    std::string ContractName() const;

protected:
    void Awake() override;   // the creation step; overrides run it first
    void Start() override;   // the first-frame step; overrides run it first

    // Contract declarations; call them in the script's constructor.
    // A row answered by the handler's bool, or true when the handler returns nothing.
    template <class F>
    void On(const std::string& name, F handler) { nameRules.push_back({name, false, Answer(std::move(handler))}); }
    template <class F>
    void On(std::initializer_list<const char*> names, F handler) {
        auto h = Answer(std::move(handler));
        for (const char* n : names) nameRules.push_back({n, false, h});
    }
    // Every name that ends with `ending` and has no exact row; the handler gets the whole name.
    template <class F>
    void OnEnding(const std::string& ending, F handler) {
        nameRules.push_back({ending, true, AnswerNamed(std::move(handler))});
    }
    // A field resolved from `path` below "levelObjs" (view -1) or below view `view`.
    template <class T>
    void Hold(eng::Ref<T>& field, const char* fieldName, const std::string& path, int view = LEVEL_OBJS) {
        HeldObject h{fieldName, path, view, typeid(T), nullptr, nullptr};
        h.bind = [&field](eng::Transform* t) {
            if constexpr (std::is_same_v<T, eng::Transform>) field = t;
            else if constexpr (std::is_same_v<T, eng::GameObject>) field = t->gameObject;
            else field = t->gameObject->template GetComponent<T>();
            return static_cast<bool>(field);
        };
        h.clear = [&field] { field.Reset(); };
        heldObjects.push_back(std::move(h));
    }
    // Resolves every held field (done by Awake; tests and tools may call it again).
    void ResolveHeldObjects();

    eng::Ref<CameraControl> cameraControl;
    std::vector<eng::Ref<LevelObjBase>> allLevelObjs;

private:
    // A level some of whose files did not load cannot be finished: say so over it and go back
    // to the selection. True when that happens.
    bool LeaveIfContentFailed();
    template <class F>
    static std::function<bool(const std::string&)> Answer(F f) {
        if constexpr (std::is_void_v<std::invoke_result_t<F>>) return [f](const std::string&) { f(); return true; };
        else return [f](const std::string&) { return static_cast<bool>(f()); };
    }
    template <class F>
    static std::function<bool(const std::string&)> AnswerNamed(F f) {
        if constexpr (std::is_void_v<std::invoke_result_t<F, const std::string&>>)
            return [f](const std::string& n) { f(n); return true; };
        else return [f](const std::string& n) { return static_cast<bool>(f(n)); };
    }
    std::vector<NameRule> nameRules;
    std::vector<HeldObject> heldObjects;
    eng::Ref<LevelObjBase> curLevelObj;
    LevelHud* Hud() const;  // null once the HUD panel is gone
    eng::Ref<UIBase> gamePanel;
    LevelHud* gameHud = nullptr;  // the same panel
    std::map<std::string, eng::Ref<eng::GameObject>> curRenderObjDic;
    std::shared_ptr<LevelData> curLevelData;
};

}  // namespace game
