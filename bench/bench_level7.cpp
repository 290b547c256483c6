// Level 7: load time of "level7" (cold and warm cache) and CPU time per frame while it is played
// (headless: game logic, physics, tweens, UI layout).
// Process cold start and peak memory: bench/startup_floor/measure.py.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/platform/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/LevelDataManager.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelManager.h"
#include "game/levels/LevelControl7.h"
#include "game/ui/UIManager.h"

namespace {

void Setup() {
    static const bool done = [] {
        eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        auto dir = std::filesystem::temp_directory_path() / "roomlock-bench-level7";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::PlayerPrefs::SetDataDir(dir.string());
        return true;
    }();
    (void)done;
}

// Managers up, then "level7" loaded as the selection loads it, until its first frame ran.
void EnterMenu(eng::Harness& h) {
    eng::SceneManager::LoadScene("start");
    h.Frame();
    eng::Log::SetEnabled(false);
    game::PlayerPrefsTool::SetBool("HAVE_OPEN_STORY_BG", true);
    game::UIManager::Instance()->PopAll();
    h.Frame();
}

void BM_Level7Load(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        eng::Harness h;
        EnterMenu(h);
        bool cold = state.range(0) == 1;
        if (cold) eng::Resources::ClearCache();
        game::UIManager::Instance()->ClearCurStack();
        game::LevelManager::Instance()->curLeveldata = game::LevelDataManager::Instance()->allLevelDataList[6];
        state.ResumeTiming();
        eng::SceneManager::LoadScene("level7");
        h.Frame();
        benchmark::DoNotOptimize(game::LevelManager::Instance()->GetCurLevelControl());
    }
}
BENCHMARK(BM_Level7Load)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond)->Iterations(10);

// One frame of play: the camera turning back and forth, standing in the study.
void BM_Level7Frame(benchmark::State& state) {
    Setup();
    eng::Harness h({.screenWidth = 1280, .screenHeight = 720});
    EnterMenu(h);
    game::UIManager::Instance()->ClearCurStack();
    game::LevelManager::Instance()->curLeveldata = game::LevelDataManager::Instance()->allLevelDataList[6];
    eng::SceneManager::LoadScene("level7");
    h.Frames(10);
    auto* level = game::LevelManager::Instance()->GetCurLevelControl();
    int n = 0;
    for (auto _ : state) {
        if (++n % 90 == 0 && level) level->GetCameraControl()->RotateCamera(n % 180 == 0 ? 1.0f : -1.0f);
        eng::Engine::Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_Level7Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
