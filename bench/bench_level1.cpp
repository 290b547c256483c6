// Level 1: start to the first frame of the main menu (in process), load time of "level1", and
// CPU time per frame while it is played (headless: game logic, physics, tweens, UI layout).
// Process cold start and peak memory: bench/startup_floor/measure.py.
#include <benchmark/benchmark.h>

#include "bench/LevelBench.h"
#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/harness/Harness.h"
#include "engine/serialize/SceneManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/UIManager.h"

namespace {

void Setup() { levelbench::Setup("roomlock-bench-level1"); }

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

void BM_Level1Load(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        eng::Harness h;
        levelbench::Prepare(h, 1, levelbench::Story::Seen);
        if (state.range(0) == 1) eng::Resources::ClearCache();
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
    levelbench::PlayFrames(state, 1, levelbench::Story::Seen);
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
