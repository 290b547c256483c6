// Frame cost of the renderer: the fixture room (lit, textured, shadowed) at 1280×720 under the
// off-screen GL driver.
//
//   ./build/bench_render
//
// Counters: fps and frame_ms are wall-clock and include waiting for the GPU; cpu_ms is the CPU
// time of the whole process per frame — llvmpipe rasterises on the CPU in its own threads, so
// this is the total work of a frame and, unlike wall time, does not depend on how busy the
// machine is. The "CPU" column is the main thread alone: the engine's own share (frame step,
// culling, sorting, issuing draws). draw_calls and triangles are per frame, shadow pass included.
// main_step_ms / main_render_ms / main_finish_ms split the main thread's CPU between the frame
// step, RenderFrame (our code plus llvmpipe's vertex and setup work, which it does on the
// calling thread) and waiting for the picture.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <ctime>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Application.h"
#include "engine/frame/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"

using namespace eng;

namespace {

double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3);
}

// CPU time of the calling thread: the engine and the driver's work on the main thread, without
// llvmpipe's rasteriser threads.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool SetUpRoom(int w, int h) {
    static bool ready = [] {
        Log::SetEnabled(false);
        Resources::SetRoots({ROOMLOCK_ASSET_DIR "/../tests/fixtures/render", ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        return InitOffscreenGl(1280, 720) && SceneManager::LoadScene("room");
    }();
    Screen::SetSize(w, h);
    return ready;
}

// The room with `count` living smoke particles in the middle of the view (0: none), each
// frame simulated, sorted and drawn; compare the counters with and without them.
void BM_RenderRoom(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    int count = state.range(2) > 0 ? static_cast<int>(state.range(2)) : 0;
    if (!SetUpRoom(w, h)) {
        state.SkipWithError("no off-screen GL context or no fixture room");
        return;
    }
    GameObject* smoke = nullptr;
    if (count > 0) {
        smoke = GameObject::Create("BenchSmoke");
        smoke->transform()->SetPosition({0, 1.2f, 1.0f});
        auto* ps = smoke->AddComponent<ParticleSystem>();
        ps->lifetime = 2;
        ps->lifetimeRandom = 0;
        ps->rate = static_cast<float>(count) / ps->lifetime;
        ps->maxParticles = count;
        ps->shapeSize = {1.5f, 1.0f, 1.0f};
        ps->velocity = {0, 0.3f, 0};
        ps->sizes = {0.1f, 0.3f};
        ps->colors = {Color(0.6f, 0.6f, 0.6f, 0), Color(0.6f, 0.6f, 0.6f, 0.3f), Color(0.6f, 0.6f, 0.6f, 0)};
        ps->Simulate(3);
    }
    for (int i = 0; i < 3; i++) {  // uploads and shader builds stay out of the figures
        Engine::Step(1.0f / 60);
        Renderer::RenderFrame(w, h);
    }
    Renderer::Finish();
    double cpuStart = ProcessCpuMs();
    double stepMs = 0, renderMs = 0, finishMs = 0;
    for (auto _ : state) {
        double t0 = ThreadCpuMs();
        Engine::Step(1.0f / 60);
        double t1 = ThreadCpuMs();
        Renderer::RenderFrame(w, h);
        double t2 = ThreadCpuMs();
        Renderer::Finish();
        double t3 = ThreadCpuMs();
        stepMs += t1 - t0;
        renderMs += t2 - t1;
        finishMs += t3 - t2;
    }
    double cpu = ProcessCpuMs() - cpuStart;
    double n = static_cast<double>(state.iterations());
    // Main thread only: the frame step, issuing the frame, and the driver's work while waiting for it.
    state.counters["main_step_ms"] = stepMs / n;
    state.counters["main_render_ms"] = renderMs / n;
    state.counters["main_finish_ms"] = finishMs / n;
    const RenderStats& s = Renderer::Stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frame_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["lights"] = s.lights;
    state.counters["particles"] = s.particles;
    if (smoke) DestroyImmediate(smoke);
}
BENCHMARK(BM_RenderRoom)
    ->ArgNames({"w", "h", "particles"})
    ->Args({1280, 720, 0})
    ->Args({640, 360, 0})
    ->Args({1280, 720, 1000})
    ->Args({1280, 720, 4000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
