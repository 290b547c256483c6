// Level 4: load time of "level4" (cold and warm) and CPU time per frame while it is played
// (headless: game logic, physics, tweens, UI layout), both rooms in turn.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/harness/Harness.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/LevelDataManager.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelManager.h"
#include "game/levels/LevelControl4.h"
#include "game/ui/UIManager.h"

namespace {

void Setup() {
    static const bool done = [] {
        eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        auto dir = std::filesystem::temp_directory_path() / "roomlock-bench-level4";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::PlayerPrefs::SetDataDir(dir.string());
        return true;
    }();
    (void)done;
}

// Managers up and the menu gone, ready to load the level as the selection does.
void EnterMenu(eng::Harness& h) {
    eng::SceneManager::LoadScene("start");
    h.Frame();
    eng::Log::SetEnabled(false);
    game::UIManager::Instance()->PopAll();
    h.Frame();
    game::UIManager::Instance()->ClearCurStack();
    game::LevelManager::Instance()->curLeveldata = game::LevelDataManager::Instance()->allLevelDataList[3];
}

void BM_Level4Load(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        eng::Harness h;
        EnterMenu(h);
        if (state.range(0) == 1) eng::Resources::ClearCache();
        state.ResumeTiming();
        eng::SceneManager::LoadScene("level4");
        h.Frame();
        benchmark::DoNotOptimize(game::LevelManager::Instance()->GetCurLevelControl());
    }
}
BENCHMARK(BM_Level4Load)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond)->Iterations(10);

// One frame of play: the camera turning back and forth, the rooms changing every few seconds.
void BM_Level4Frame(benchmark::State& state) {
    Setup();
    eng::Harness h({.screenWidth = 1280, .screenHeight = 720});
    EnterMenu(h);
    eng::SceneManager::LoadScene("level4");
    h.Frames(10);
    auto* level = dynamic_cast<game::LevelControl4*>(game::LevelManager::Instance()->GetCurLevelControl());
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (level && n % 90 == 0) level->GetCameraControl()->RotateCamera(n % 180 == 0 ? 1.0f : -1.0f);
        if (level && n % 400 == 0) (n % 800 == 0 ? level->test1 : level->test2) = true;
        eng::Engine::Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_Level4Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
