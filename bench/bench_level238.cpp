// Levels 2, 3 and 8: load time of each level's scene (cold: nothing cached; warm: its models
// and textures cached) and CPU time per frame while it is played headless, the camera turning.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/platform/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/LevelDataManager.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIManager.h"

namespace {

void Setup() {
    // The static initialiser runs once per process, so the benchmarks can each call Setup while
    // the folder is emptied only before the first of them.
    static const bool done = [] {
        eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        auto dir = std::filesystem::temp_directory_path() / "roomlock-bench-level238";
        // Removes preferences saved by an earlier run, so each process starts from the same empty
        // state.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::PlayerPrefs::SetDataDir(dir.string());
        return true;
    }();
    (void)done;
}

// Managers up and the menu gone; the level record set as the selection sets it.
void Prepare(eng::Harness& h, int num) {
    eng::SceneManager::LoadScene("start");
    h.Frame();
    eng::Log::SetEnabled(false);
    game::UIManager::Instance()->PopAll();
    h.Frame();
    game::UIManager::Instance()->ClearCurStack();
    // The list is indexed from zero, so level 8 reads entry 7. This relies on the records being in
    // level order without gaps, and on num being at least 1.
    game::LevelManager::Instance()->curLeveldata = game::LevelDataManager::Instance()->allLevelDataList[num - 1];
}

// Args: level number, cold (1) or warm (0).
void BM_LevelLoad(benchmark::State& state) {
    Setup();
    int num = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        eng::Harness h;
        Prepare(h, num);
        // Clearing has to come after Prepare, because loading the start scene goes through the
        // resources again and would leave entries in the cache.
        if (state.range(1) == 1) eng::Resources::ClearCache();
        else {
            // Warm case: load the level once untimed to fill the cache, then go back through the
            // start scene so that the timed load begins from the same menu state as the cold one.
            eng::SceneManager::LoadScene("level" + std::to_string(num));
            h.Frame();
            Prepare(h, num);
        }
        state.ResumeTiming();
        // The timed part is the scene load plus its first frame, so work put off until that frame
        // is counted as well.
        eng::SceneManager::LoadScene("level" + std::to_string(num));
        h.Frame();
        benchmark::DoNotOptimize(game::LevelManager::Instance()->GetCurLevelControl());
    }
}
// Three levels by two cache states give six runs, each of ten loads.
BENCHMARK(BM_LevelLoad)
    ->ArgsProduct({{2, 3, 8}, {1, 0}})
    ->ArgNames({"level", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_LevelFrame(benchmark::State& state) {
    Setup();
    int num = static_cast<int>(state.range(0));
    eng::Harness h({.screenWidth = 1280, .screenHeight = 720});
    Prepare(h, num);
    eng::SceneManager::LoadScene("level" + std::to_string(num));
    // Ten untimed frames let the work that follows a load pass before measuring.
    h.Frames(10);
    auto* level = game::LevelManager::Instance()->GetCurLevelControl();
    int n = 0;
    for (auto _ : state) {
        // Turns the camera every 90 frames, 1.5 simulated seconds, in alternating directions: -1
        // at n = 90, +1 at n = 180. The increment stands first in the condition so that frames are
        // counted even when there is no level control.
        if (++n % 90 == 0 && level) level->GetCameraControl()->RotateCamera(n % 180 == 0 ? 1.0f : -1.0f);
        // A fixed step keeps the simulated time per iteration the same however fast the machine
        // runs.
        eng::Engine::Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LevelFrame)->Arg(2)->Arg(3)->Arg(8)->ArgName("level")->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
