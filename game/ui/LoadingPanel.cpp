#include "game/ui/LoadingPanel.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "game/core/Util.h"
#include "game/ui/MenuServices.h"
#include "game/ui/ScenesManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiParts.h"

namespace game {

namespace {
constexpr const char* CURTAIN_NAME = "LoadingCurtain";  // not "Canvas": panels must not open on it
constexpr int CURTAIN_SORTING_ORDER = 1000;              // over every canvas of the new scene
}  // namespace

void LoadingPanel::SetSceneName(const std::string& sceneName) { loadSceneName = sceneName; }

void LoadingPanel::Awake() {
    if (eng::GameObject* fill = UiParts::OptionalObject(transform, "bar/fill")) barFill_ = eng::RectTransform::Of(fill);
}

void LoadingPanel::Update() {
    // Activation happens at the end of a frame; by this frame's updates the new scene's
    // starts have run (a level's view is in place), so what is drawn next is the new scene.
    if (eng::GameObject* curtain = curtain_.Get(); curtain && async && async->isDone()) {
        eng::Destroy(curtain);
        return;
    }
    if (!barFill_) return;
    // Loading reaches 0.9 while held; the minimum time fills the rest.
    float loaded = async ? async->progress() / 0.9f : 0.0f;
    float waited = minLoadTime > 0 ? waitedTime_ / minLoadTime : 1.0f;
    waitedTime_ += eng::Time::deltaTime();
    float p = std::clamp(std::min(loaded, waited), 0.0f, 1.0f);
    barFill_->anchorMax.x = p;
}

void LoadingPanel::Start() {
    Invoke([this] { SetCanJumpScene(); }, minLoadTime);
    StartLoadScene();
}

namespace {
std::string& FailedScene() {
    static std::string name;
    return name;
}
}  // namespace

void LoadingPanel::StartLoadScene() { StartRoutine(LoadRoutine()); }

eng::Routine LoadingPanel::LoadRoutine() {
    if (FailedScene() == loadSceneName) FailedScene().clear();  // asked for again: a new try
    if (!async) {
        if (!eng::SceneManager::SceneExists(loadSceneName)) {
            // Nothing will ever replace this scene: say so and take the panel away so the
            // player is not left in front of an endless loading screen.
            eng::Log::Error("LoadingPanel: no scene \"%s\"", loadSceneName.c_str());
            GiveUp();
            co_return;
        }
        async = eng::SceneManager::LoadSceneAsync(loadSceneName);
        if (!async) co_return;
        async->allowSceneActivation = canJump_;
    }
    while (!async->isDone()) {
        if (async->failed()) {
            eng::Log::Error("LoadingPanel: loading \"%s\" failed", loadSceneName.c_str());
            GiveUp();
            co_return;
        }
        co_await eng::NextFrame{};
    }
}

const std::string& LoadingPanel::LastFailedScene() { return FailedScene(); }

void LoadingPanel::GiveUp() {
    FailedScene() = loadSceneName;
    CancelInvoke();
    // The player stays where they were, and asking for that scene again must work.
    if (auto* sm = ScenesManager::Instance()) sm->curScene = eng::SceneManager::GetActiveSceneName();
    if (auto* ui = UIManager::Instance()) {
        auto top = ui->PeekUi();
        if (top && top->uiBase.Get() == this) ui->PopUi();
        else eng::Destroy(gameObject);
    }
}

void LoadingPanel::KeepOverTheSceneChange() {
    if (curtain_) return;
    eng::GameObject* curtain = eng::Instantiate(Util::GetGameObjectByPath("UI/Canvas"));
    if (!curtain) return;  // the panel goes with the old scene, as it would without the curtain
    curtain->name = CURTAIN_NAME;
    if (auto* canvas = curtain->GetComponent<eng::Canvas>()) canvas->sortingOrder = CURTAIN_SORTING_ORDER;
    eng::DontDestroyOnLoad(curtain);
    transform->SetParent(curtain->transform(), false);
    curtain_ = curtain;
}

void LoadingPanel::SetCanJumpScene() {
    if (auto* ui = UIManager::Instance()) ui->ClearCurStack();
    MenuServices::ClearAllAudio();
    KeepOverTheSceneChange();
    canJump_ = true;
    if (async) async->allowSceneActivation = true;
}

ENG_REGISTER_COMPONENT(LoadingPanel, UIBase, ENG_FIELD(LoadingPanel, minLoadTime));

}  // namespace game
