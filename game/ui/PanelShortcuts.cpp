/*
 * Turns the Escape key and the loss of window focus into actions on the top panel or into a pause.
 * Step runs both checks, focus first, and both can end in OpenPause, which holds the shared
 * conditions for pausing. Escape goes first to the quit question, then to the top panel, then to
 * the level camera, and opens the pause panel only when none of them takes it.
 */
#include "game/ui/PanelShortcuts.h"

#include <cstdint>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "game/ui/HintPanel.h"
#include "game/ui/QuitQuestion.h"
#include "game/ui/MenuServices.h"
#include "game/ui/SelectLevelPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Panels in front of a level or the menu that Escape may open the pause panel over.
bool BlocksPause(UIManager& ui) {
    // OptionPanel is in the list too, so a second loss of focus does not stack another pause
    // panel.
    return ui.Check(UIType::OptionPanel) || ui.Check(UIType::LoadingPanel) || ui.Check(UIType::CompletePanel);
}

void OpenPause(UIManager& ui) {
    if (!MenuServices::InLevel() || BlocksPause(ui)) return;
    ui.CreateUI(UIType::OptionPanel);
}

}  // namespace

void PanelShortcuts::Step(UIManager& ui) {
    if (eng::Application::focusLost) {
        // Cleared by its reader, so one loss of focus is handled once and not again on each later
        // frame.
        eng::Application::focusLost = false;
        OnFocusLost(ui);
    }
    if (eng::Input::GetKeyDown(eng::Key::Escape)) OnEscape(ui);
}

void PanelShortcuts::OnFocusLost(UIManager& ui) { OpenPause(ui); }

namespace {
// Starts at the largest value, which no real frame count reaches, so no frame counts as taken
// before the first Escape.
uint64_t escapeTakenFrame = UINT64_MAX;
}  // namespace

bool PanelShortcuts::EscapeTakenThisFrame() { return escapeTakenFrame == eng::Time::frameCount(); }

void PanelShortcuts::OnEscape(UIManager& ui) {
    // Asked before the stack, because the question is not a panel on it: MainUi would still be on
    // top, and its case would only call Open again.
    if (QuitQuestion::IsOpen()) return QuitQuestion::Close();
    auto top = ui.PeekUi();
    UIBase* panel = top ? top->uiBase.Get() : nullptr;
    // A panel that answers Escape takes it: the camera does not also step back this frame.
    if (panel && top->type != UIType::GamePanel) escapeTakenFrame = eng::Time::frameCount();
    if (panel) {
        switch (top->type) {
            case UIType::MainUi:
                QuitQuestion::Open(ui.canvas());
                return;
            case UIType::PropMessagePanel:
            case UIType::CompositePanel:
                panel->CloseThis(nullptr);
                return;

            case UIType::SelectLevelPanel:
                // Uses the panel's own close step instead of plain CloseThis, because it also
                // stops the pulse and changes the music.
                static_cast<SelectLevelPanel*>(panel)->OnClose(nullptr);
                return;
            case UIType::SettingPanel: {
                auto* s = static_cast<SettingPanel*>(panel);
                // The innermost view closes first: with the credits showing, one Escape hides them
                // and the next closes the settings. HintPanel below treats its purchase question
                // the same way.
                if (s->creditsRoot && s->creditsRoot->IsActiveSelf()) s->OnClickCloseCredits(nullptr);
                else s->CloseThis(nullptr);
                return;
            }
            case UIType::HintPanel: {
                auto* h = static_cast<HintPanel*>(panel);
                if (h->ensurePurchaseRoot && h->ensurePurchaseRoot->IsActiveSelf()) h->OnClickNo(nullptr);
                else h->CloseThis(nullptr);
                return;
            }
            case UIType::OptionPanel:
            case UIType::ShopPanel:
                panel->CloseThis(nullptr);
                return;
            default:
                // A panel without a case of its own, GamePanel included, may use up the key here;
                // when it declines, the camera and pause checks follow.
                if (panel->OnBackKey()) return;
                break;
        }
    }
    // The camera rig steps back out of its close-up on the same key.
    if (MenuServices::LevelCameraCanStepBack()) return;
    if (top && top->type == UIType::GamePanel) OpenPause(ui);
}

}  // namespace game
