/*
 * Runs one level from waking to completion. Awake opens the HUD, creates the camera rig, lists the
 * views and fills the script's held fields; Start then enters the first view and either begins
 * play or, when files failed to load, shows a message and leaves. During play, names passed in by
 * tapped objects are matched against the rules the script declared in its constructor, and their
 * handlers can call back here to change the view, collect or use props and show dialogs. Managers
 * and the HUD may be absent, in which case that part of the work is skipped.
 */
#include "game/level/LevelBaseControl.h"

#include "game/level/PlayCues.h"

#include <cstdio>
#include <set>

#include "engine/asset/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/Util.h"
#include "game/data/DialogDataManager.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelData.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelHud.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelObjBase.h"
#include "game/level/RoomControl.h"
#include "game/ui/MainUi.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// The level's sounds; a missing audio manager (a bare test world) just stays silent.
void PlaySound(const char* name, AudioType type, bool loop, ClipType clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(name, type, nullptr, loop, clip);
}
}  // namespace

// Start hides every view, so it has to come after the views have had their own first-frame step.
LevelBaseControl::LevelBaseControl() { executionOrder = 100; }

void LevelBaseControl::Awake() {
    LevelManager* manager = LevelManager::Instance();
    // Registered before the HUD and the rig are created, so code that runs during their creation
    // can already find this level through LevelManager.
    if (manager) manager->SetCurLevel(this);
    if (UIManager* ui = UIManager::Instance())
        if (auto entry = ui->CreateUI(UIType::GamePanel))
            if (auto* hud = dynamic_cast<LevelHud*>(entry->uiBase.Get())) {
                gamePanel = entry->uiBase.Get();
                gameHud = hud;
            }
    if (!gamePanel) eng::Log::Error("%s: the HUD panel could not be opened", gameObject->name.c_str());
    if (auto rig = Util::GetGameObjectByPath("Prefabs/RotateCamera"))
        if (eng::GameObject* obj = eng::Instantiate(*rig, transform)) cameraControl = obj->GetComponent<CameraControl>();
    if (!cameraControl) eng::Log::Error("%s: no camera rig (\"Prefabs/RotateCamera\")", gameObject->name.c_str());
    // Every level answers taps on nothing and points at its props the same way.
    if (cameraControl && !cameraControl->GetComponent<PlayCues>()) cameraControl->gameObject->AddComponent<PlayCues>();
    levelObjRoot = transform->Find("levelObjs");
    if (eng::Transform* root = levelObjRoot.Get()) {
        // The order of this list matters: Start opens entry 0, and a held field's view number is
        // an index into it.
        for (LevelObjBase* view : root->gameObject->GetComponentsInChildren<LevelObjBase>(false)) allLevelObjs.emplace_back(view);
    }
    if (allLevelObjs.empty()) eng::Log::Error("%s: a level needs at least one view under \"levelObjs\"", gameObject->name.c_str());
    startTime = eng::Time::time();
    if (manager) curLevelData = manager->curLeveldata;
    // Comes last because held paths are looked up from levelObjRoot and allLevelObjs, both filled
    // just above.
    ResolveHeldObjects();
}

std::string LevelBaseControl::ContractName() const {
    std::string type = eng::ComponentRegistry::NameOf(*this);
    std::string scene = gameObject ? gameObject->name : std::string("?");
    return type.empty() ? scene : scene + " (" + type + ")";
}

std::string LevelBaseControl::HeldTypeName(const HeldObject& held) {
    if (held.type == typeid(eng::Transform)) return "Transform";
    if (held.type == typeid(eng::GameObject)) return "GameObject";
    const eng::ComponentTypeInfo* info = eng::ComponentRegistry::Find(held.type);
    return info ? info->name : std::string("component");
}

std::string LevelBaseControl::HeldPathText(const HeldObject& held) const {
    std::string text = "levelObjs/";
    if (held.view >= 0) {
        const LevelObjBase* view = held.view < static_cast<int>(allLevelObjs.size()) ? allLevelObjs[held.view].Get() : nullptr;
        // A view number outside the list still gives a readable path: view 7 of a level with three
        // views and the path "door" becomes "levelObjs/<view 7>/door".
        text += view ? view->gameObject->name + "/" : "<view " + std::to_string(held.view) + ">/";
    }
    return text + held.path;
}

// A negative view searches from levelObjRoot, any other from that entry of allLevelObjs. An index
// past the end, or a view or root that no longer exists, gives null instead of an error; the
// caller reports it.
eng::Transform* LevelBaseControl::ResolveHeldPath(const HeldObject& held) const {
    eng::Transform* below = nullptr;
    if (held.view < 0) below = levelObjRoot.Get();
    else if (held.view < static_cast<int>(allLevelObjs.size()))
        if (LevelObjBase* view = allLevelObjs[held.view].Get()) below = view->transform;
    return below ? below->Find(held.path) : nullptr;
}

void LevelBaseControl::ResolveHeldObjects() {
    for (const HeldObject& held : heldObjects) {
        // Emptied first, so that on a repeated call a path that no longer resolves leaves the
        // field null and not pointing at the earlier object. A failure is logged and the loop goes
        // on, so one pass reports every bad field.
        held.clear();
        eng::Transform* t = ResolveHeldPath(held);
        if (!t) {
            eng::Log::Error("%s: field %s: no object at \"%s\"", ContractName().c_str(), held.field.c_str(),
                            HeldPathText(held).c_str());
            continue;
        }
        if (!held.bind(t))
            eng::Log::Error("%s: field %s: \"%s\" has no %s", ContractName().c_str(), held.field.c_str(),
                            HeldPathText(held).c_str(), HeldTypeName(held).c_str());
    }
}

// An exact row wins over any ending, whatever the order of declaration. Among endings the longest
// match wins, and of two equally long ones the first declared, because only a strictly longer text
// replaces best. With the endings "Key" and "RedKey", the name "BigRedKey" goes to "RedKey".
const LevelBaseControl::NameRule* LevelBaseControl::FindNameRule(const std::string& _name) const {
    for (const NameRule& rule : nameRules)
        if (!rule.isEnding && rule.text == _name) return &rule;
    const NameRule* best = nullptr;
    for (const NameRule& rule : nameRules) {
        // The size test must come before the comparison: the sizes are unsigned, so subtracting a
        // longer ending would wrap round and compare would throw. For "BigRedKey" and "RedKey" the
        // comparison starts at 9 - 6 = 3.
        if (!rule.isEnding || rule.text.size() > _name.size()) continue;
        if (_name.compare(_name.size() - rule.text.size(), rule.text.size(), rule.text) != 0) continue;
        if (!best || rule.text.size() > best->text.size()) best = &rule;
    }
    return best;
}

void LevelBaseControl::Start() {
    for (auto& view : allLevelObjs)
        if (view) view->gameObject->SetActive(false);
    if (!allLevelObjs.empty()) ChangeCurLevelObj(allLevelObjs[0].Get(), CameraMoveEff::None, false);
    // The first view is already entered here, so the failure message has a scene behind it; the
    // opening dialog and the music are skipped.
    if (LeaveIfContentFailed()) return;
    ShowOpenDialog();
    PlayBgmIn();
}

namespace {
constexpr float CONTENT_FAILED_SECONDS = 6;  // the message stays this long before the selection
}  // namespace

bool LevelBaseControl::LeaveIfContentFailed() {
    LevelManager* manager = LevelManager::Instance();
    // Without the mark set by PlayInLevel, failuresAtLoad says nothing about this level, so there
    // is nothing to judge.
    if (!manager || !manager->loadMarked) return false;
    manager->loadMarked = false;  // asked once per load
    std::vector<std::string> failed = eng::Resources::FailuresSince(manager->failuresAtLoad);
    if (failed.empty()) return false;
    std::set<std::string> said;
    int num = curLevelData ? curLevelData->levelNum : 0;
    // The set only filters repeats: a file that failed twice is printed once, at its first place
    // in the list.
    for (const std::string& f : failed)
        if (said.insert(f).second) std::fprintf(stderr, "roomlock: level %d cannot be played: %s could not be loaded\n", num, f.c_str());
    auto line = std::make_shared<DialogData>();
    line->languageKey = LanguageManager::LEVEL_FILES_DAMAGED;
    line->atlasName = "UICommon";
    line->spriteName = "dialogBg";
    ShowDialog({line});
    // The delayed step captures nothing and looks the managers up when it runs, so it does not
    // rely on pointers taken six seconds earlier. The open handler is registered before QuitLevel
    // asks for the menu scene, so it is in place when that scene comes up.
    Invoke(
        [] {
            MainUi::RegistOpenHandler([] {
                if (auto* ui = UIManager::Instance()) ui->CreateUI(UIType::SelectLevelPanel);
            });
            if (LevelManager* m = LevelManager::Instance()) m->QuitLevel();
        },
        CONTENT_FAILED_SECONDS);
    return true;
}

// gamePanel is the test because a Ref turns false when its object is destroyed, while the raw
// gameHud pointer would keep its old address. Go through here and do not use gameHud directly.
LevelHud* LevelBaseControl::Hud() const { return gamePanel ? gameHud : nullptr; }

std::shared_ptr<GamePropData> LevelBaseControl::CurSelectProp() const {
    LevelHud* hud = Hud();
    return hud ? hud->CurSelectProp() : nullptr;
}

bool LevelBaseControl::IsSelectProp(int propId) const {
    auto prop = CurSelectProp();
    return prop && prop->id == propId;
}

void LevelBaseControl::ChangeCurLevelObj(LevelObjBase* levelObj, CameraMoveEff eff, bool isPlayVoice) {
    if (!levelObj) {
        eng::Log::Error("%s: ChangeCurLevelObj without a view", gameObject->name.c_str());
        return;
    }
    CameraControl* cam = cameraControl.Get();
    // A change is refused without a message while the camera is focused on something or still
    // moving. The test stands before the sound and the view calls, so a refused change leaves
    // everything as it was.
    if (cam && (!cam->curMoveStack.empty() || cam->IsMovingCamera())) return;
    if (isPlayVoice) PlaySound(AudioManager::STEP, AudioType::Variable, false, ClipType::Sound);
    // The old view leaves while it is still the current one, and the new view enters after
    // curLevelObj has been switched, so each sees itself in GetCurLevelObj.
    if (LevelObjBase* old = curLevelObj.Get()) old->MoveOutCamera();
    curLevelObj = levelObj;
    levelObj->MoveInCamera();
    if (auto* room = dynamic_cast<RoomControl*>(levelObj)) room->RefreshWall();
    if (cam) cam->DoMoveEff(eff);
}

bool LevelBaseControl::DoInteractObjLogic(const std::string& _name) {
    const NameRule* rule = FindNameRule(_name);
    // True lets the tap go on to the object's own reaction, so names without a rule behave as if
    // the level had not been asked.
    return rule ? rule->handler(_name) : true;
}

void LevelBaseControl::GetGameProp(std::shared_ptr<GamePropData> propData) {
    if (!propData) {
        eng::Log::Error("%s: GetGameProp without a prop record", gameObject->name.c_str());
        return;
    }
    // Only a prop marked isCanGet is counted or put in the inventory; the message panel below
    // opens for the others too.
    if (propData->isCanGet) {
        if (propData->propType == GamePropDatamanager::COLLCT_PROP_TYPE) {
            PlaySound(AudioManager::GET, AudioType::Variable, false, ClipType::Sound);
            // The count stays in this controller until FinishLevel passes it to the level record.
            curMemorialNum++;
            if (LevelHud* hud = Hud()) hud->RefreshMemorial(curMemorialNum);
        } else if (propData->propType == GamePropDatamanager::IN_GAME_PROP_TYPE) {
            PlaySound(AudioManager::GET, AudioType::Variable, false, ClipType::Sound);
            if (LevelHud* hud = Hud()) hud->GetNewProp(propData);
        }
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (ui->Check(UIType::PropMessagePanel)) ui->PopUi();
    if (auto entry = ui->CreateUI(UIType::PropMessagePanel))
        if (auto* panel = dynamic_cast<LevelPropMessage*>(entry->uiBase.Get())) panel->SetData(propData);
}

void LevelBaseControl::GetGameProp(int propId) {
    GamePropDatamanager* props = GamePropDatamanager::Instance();
    auto data = props ? props->GetDataById(propId) : nullptr;
    if (!data) {
        eng::Log::Error("%s: prop id %d is not in the prop table", gameObject->name.c_str(), propId);
        return;
    }
    // Goes through the virtual overload, so a level that overrides it also handles props given by
    // id.
    GetGameProp(data);
}

void LevelBaseControl::UseCurProp() {
    PlaySound(AudioManager::USE, AudioType::Variable, false, ClipType::Sound);
    if (LevelHud* hud = Hud()) hud->UseCurProp();
}

void LevelBaseControl::UseProp(const std::vector<std::shared_ptr<GamePropData>>& usePropDatas) {
    if (LevelHud* hud = Hud()) hud->UseProp(usePropDatas);
}

void LevelBaseControl::ShowDialog(int dialogId) {
    std::vector<std::shared_ptr<DialogData>> list;
    if (DialogDataManager* dialogs = DialogDataManager::Instance())
        if (auto d = dialogs->GetDataById(dialogId)) list.push_back(d);
    // An unknown id still reaches the HUD, as an empty list.
    ShowDialog(list);
}

void LevelBaseControl::ShowDialog(const std::vector<std::shared_ptr<DialogData>>& dialogDatas) {
    if (LevelHud* hud = Hud()) hud->TypeDialog(dialogDatas);
}

void LevelBaseControl::SaveRenderObj(const std::string& path, eng::GameObject* renderObj) {
    // The first object saved under a path stays for as long as it exists; once it is destroyed its
    // Ref reads as false and a new object may take the path.
    if (curRenderObjDic.count(path) && curRenderObjDic[path]) return;
    curRenderObjDic[path] = renderObj;
}

eng::GameObject* LevelBaseControl::GetRenderObj(const std::string& path) const {
    auto it = curRenderObjDic.find(path);
    return it == curRenderObjDic.end() ? nullptr : it->second.Get();
}

void LevelBaseControl::FinishLevel() {
    // The memorial record joins the completion panel's commit (passed flag, time, reward).
    eng::PlayerPrefs::Batch batch;
    // Has to stay below the batch, which is open until the function returns and so covers this
    // write and the opening of the panel.
    if (curLevelData) curLevelData->SetCurMostMemorial(curMemorialNum);
    if (UIManager* ui = UIManager::Instance()) ui->CreateUI(UIType::CompletePanel);
}

void LevelBaseControl::ShowOpenDialog() {
    DialogDataManager* dialogs = DialogDataManager::Instance();
    // A level whose scene was not entered through PlayInLevel may have no record, and then opens
    // without a dialog.
    if (!curLevelData || !dialogs) return;
    ShowDialog(dialogs->GetOpenLevelDialogDatas(curLevelData->id));
}

void LevelBaseControl::PlayBgmIn() {
    PlaySound(AudioManager::BGM_IN, AudioType::UnVariable, true, ClipType::BGM);
}

}  // namespace game

using game::LevelBaseControl;
ENG_REGISTER_COMPONENT(LevelBaseControl, ENG_NO_BASE);
