/*
 * Starts scene changes by noting the target and handing its name to a new loading panel; ClearData
 * empties the panel stack and the audio.
 */
#include "game/ui/ScenesManager.h"

#include "engine/base/Log.h"
#include "engine/serialize/FieldIO.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/MenuServices.h"
#include "game/ui/UIManager.h"

namespace game {

void ScenesManager::LoadScene(const std::string& sceneName) {
    if (sceneName == curScene) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        eng::Log::Error("ScenesManager: no panel stack to load \"%s\" through", sceneName.c_str());
        return;
    }
    if (ui->Check(UIType::LoadingPanel)) {
        eng::Log::Warning("ScenesManager: already changing scene; \"%s\" refused", sceneName.c_str());
        return;
    }
    // Set only after both refusals above, so a refused name does not count as current and can be
    // asked for again.
    curScene = sceneName;
    if (auto* panel = ui->CreateUIAs<LoadingPanel>(UIType::LoadingPanel)) panel->SetSceneName(sceneName);
}

void ScenesManager::ClearData() {
    if (auto* ui = UIManager::Instance()) ui->ClearCurStack();
    MenuServices::ClearAllAudio();
}

ENG_REGISTER_COMPONENT(ScenesManager, ENG_NO_BASE);

}  // namespace game
