// Level 1: start to the first frame of the main menu (in process), load time of "level1", and
// CPU time per frame while it is played (headless: game logic, physics, tweens, UI layout).
// Process cold start and peak memory: bench/startup_floor/measure.py.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/LevelDataManager.h"
#include "game/data/PlayerPrefsTool.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelManager.h"
#include "game/levels/LevelControl1.h"
#include "game/ui/UIManager.h"

namespace {

void Setup() {
    static const bool done = [] {
        eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        auto dir = std::filesystem::temp_directory_path() / "roomlock-bench-level1";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::PlayerPrefs::SetDataDir(dir.string());
        return true;
    }();
    (void)done;
}

// The start scene as the program loads it, until the main menu has had its first frame.
void BM_StartToMainMenuFirstFrame(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        eng::Harness h;
        eng::Resources::ClearCache();
        state.ResumeTiming();
        eng::SceneManager::LoadScene("start");
        h.Frame();
        eng::Log::SetEnabled(false);
        benchmark::DoNotOptimize(game::UIManager::Instance());
    }
}
BENCHMARK(BM_StartToMainMenuFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Managers up, then "level1" loaded as the selection loads it, until its first frame ran.
void EnterLevel1(eng::Harness& h) {
    eng::SceneManager::LoadScene("start");
    h.Frame();
    eng::Log::SetEnabled(false);
    game::PlayerPrefsTool::SetBool("HAVE_OPEN_STORY_BG", true);
    game::UIManager::Instance()->PopAll();
    h.Frame();
}

void BM_Level1Load(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        eng::Harness h;
        EnterLevel1(h);
        bool cold = state.range(0) == 1;
        if (cold) eng::Resources::ClearCache();
        game::UIManager::Instance()->ClearCurStack();
        game::LevelManager::Instance()->curLeveldata = game::LevelDataManager::Instance()->allLevelDataList[0];
        state.ResumeTiming();
        eng::SceneManager::LoadScene("level1");
        h.Frame();
        benchmark::DoNotOptimize(game::LevelManager::Instance()->GetCurLevelControl());
    }
}
BENCHMARK(BM_Level1Load)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond)->Iterations(10);

// One frame of play: the camera turning back and forth, the guide open over the yard.
void BM_Level1Frame(benchmark::State& state) {
    Setup();
    eng::Harness h({.screenWidth = 1280, .screenHeight = 720});
    EnterLevel1(h);
    game::UIManager::Instance()->ClearCurStack();
    game::LevelManager::Instance()->curLeveldata = game::LevelDataManager::Instance()->allLevelDataList[0];
    eng::SceneManager::LoadScene("level1");
    h.Frames(10);
    auto* level = game::LevelManager::Instance()->GetCurLevelControl();
    int n = 0;
    for (auto _ : state) {
        if (++n % 90 == 0 && level) level->GetCameraControl()->RotateCamera(n % 180 == 0 ? 1.0f : -1.0f);
        eng::Engine::Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
