// Every level: load time of its scene (cold and warm resource cache) and CPU time per frame while
// it is played headless with the camera turning (game logic, physics, tweens, UI).
//   build/bench_levels --benchmark_filter=BM_LevelLoad/level:4/
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/harness/Harness.h"
#include "engine/frame/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataManager.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIManager.h"

namespace {

void Setup() {
    static const bool done = [] {
        eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        auto dir = std::filesystem::temp_directory_path() / "roomlock-bench-levels";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::PlayerPrefs::SetDataDir(dir.string());
        return true;
    }();
    (void)done;
}

// Managers up and the menu gone, the level's record current, as the selection leaves it.
void Prepare(eng::Harness& h, int num) {
    eng::SceneManager::LoadScene("start");
    h.Frame();
    eng::Log::SetEnabled(false);
    game::UIManager::Instance()->PopAll();
    h.Frame();
    game::UIManager::Instance()->ClearCurStack();
    game::LevelManager::Instance()->curLeveldata = game::LevelDataManager::Instance()->GetLevelDataByLevelNum(num);
}

// Arguments: the level number, then 1 for a cold resource cache.
void BM_LevelLoad(benchmark::State& state) {
    Setup();
    const int num = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        eng::Harness h;
        Prepare(h, num);
        if (state.range(1) == 1) eng::Resources::ClearCache();
        state.ResumeTiming();
        eng::SceneManager::LoadScene("level" + std::to_string(num));
        h.Frame();
        benchmark::DoNotOptimize(game::LevelManager::Instance()->GetCurLevelControl());
    }
}
BENCHMARK(BM_LevelLoad)->ArgsProduct({benchmark::CreateDenseRange(1, 10, 1), {1, 0}})->ArgNames({"level", "cold"})
    ->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LevelFrame(benchmark::State& state) {
    Setup();
    const int num = static_cast<int>(state.range(0));
    eng::Harness h({.screenWidth = 1280, .screenHeight = 720});
    Prepare(h, num);
    eng::SceneManager::LoadScene("level" + std::to_string(num));
    h.Frames(10);
    auto* level = game::LevelManager::Instance()->GetCurLevelControl();
    int n = 0;
    for (auto _ : state) {
        if (++n % 90 == 0 && level) level->GetCameraControl()->RotateCamera(n % 180 == 0 ? 1.0f : -1.0f);
        eng::Engine::Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 10, 1)->ArgName("level")->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
