// HUD and story panel costs: a frame of the level HUD while a dialog line is being typed, with
// an inventory of 0, 20 and 60 slots; obtaining a prop (a new slot) and using it; opening and
// closing the inspection panel with its 2D picture.
//
//   ./build/bench_hud
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/harness/Harness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "game/app/GameConfig.h"
#include "game/app/GameEntry.h"
#include "game/data/DialogData.h"
#include "game/data/GamePropData.h"
#include "game/data/GamePropDatamanager.h"
#include "game/hud/GamePanel.h"
#include "game/hud/PropMessagePanel.h"
#include "game/ui/UIManager.h"

using namespace game;

namespace {

// A fresh world with the shipped tables, the panel stack and the HUD open.
struct HudWorld {
    eng::Harness h;
    GamePanel* hud = nullptr;
    std::shared_ptr<GamePropData> prop;

    HudWorld() {
        static const std::string prefs = [] {
            char tmpl[] = "/tmp/roomlock-bench-hud-XXXXXX";
            return std::string(mkdtemp(tmpl) ? tmpl : "/tmp");
        }();
        eng::PlayerPrefs::SetDataDir(prefs);
        eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        eng::GameObject::Create("Manager")->AddComponent<GameConfig>();
        eng::GameObject::Create("Entry")->AddComponent<GameEntry>()->RegistSingle();
        eng::Log::SetEnabled(false);
        UIManager::RegistSingleton();
        hud = UIManager::Instance()->CreateUIAs<GamePanel>(UIType::GamePanel);
        prop = GamePropDatamanager::Instance()->GetDataById(2);
        h.Frames(2);
    }
    void Type() {
        auto line = std::make_shared<DialogData>();
        line->languageKey = "DIALOG_801";
        line->atlasName = "UICommon";
        line->spriteName = "dialogBg";
        hud->TypeDialog({line});
    }
};

void BM_HudFrameWhileTyping(benchmark::State& state) {
    HudWorld w;
    if (!w.hud || !w.prop) {
        state.SkipWithError("the HUD or the prop table is missing");
        return;
    }
    for (int i = 0; i < state.range(0); i++) w.hud->GetNewProp(w.prop);
    w.h.Frames(2);
    int frames = 0;
    w.Type();
    for (auto _ : state) {
        if (++frames % 120 == 0) w.Type();  // keep a line typing
        w.h.Frame();
    }
    state.SetLabel(std::to_string(state.range(0)) + " slots");
}
BENCHMARK(BM_HudFrameWhileTyping)->Arg(0)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_ObtainAndUseAProp(benchmark::State& state) {
    HudWorld w;
    if (!w.hud || !w.prop) {
        state.SkipWithError("the HUD or the prop table is missing");
        return;
    }
    for (auto _ : state) {
        w.hud->GetNewProp(w.prop);
        w.h.Frame();  // the slot's first frame: picture and fitting
        w.hud->UseProp({w.prop});
        w.h.Frame();  // the slot goes
    }
}
BENCHMARK(BM_ObtainAndUseAProp)->Unit(benchmark::kMicrosecond);

void BM_InspectionPanelOpenAndClose(benchmark::State& state) {
    HudWorld w;
    auto flat = std::make_shared<GamePropData>(*GamePropDatamanager::Instance()->GetDataById(13));
    for (auto _ : state) {
        auto* panel = UIManager::Instance()->CreateUIAs<PropMessagePanel>(UIType::PropMessagePanel);
        if (panel) panel->SetData(flat);
        w.h.Frame();
        UIManager::Instance()->PopUi();
        w.h.Frame();
    }
}
BENCHMARK(BM_InspectionPanelOpenAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
