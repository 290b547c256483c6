// Every level: load time of its scene (cold and warm resource cache) and CPU time per frame while
// it is played headless with the camera turning (game logic, physics, tweens, UI).
//   build/bench_levels --benchmark_filter=BM_LevelLoad/level:4/
#include <benchmark/benchmark.h>

#include <string>

#include "bench/LevelBench.h"
#include "engine/asset/Resources.h"
#include "engine/harness/Harness.h"
#include "engine/serialize/SceneManager.h"
#include "game/level/LevelManager.h"

namespace {

void Setup() { levelbench::Setup("roomlock-bench-levels"); }

// Arguments: the level number, then 1 for a cold resource cache.
void BM_LevelLoad(benchmark::State& state) {
    Setup();
    const int num = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        eng::Harness h;
        levelbench::Prepare(h, num);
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
    levelbench::PlayFrames(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 10, 1)->ArgName("level")->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
