// Engine core costs: a frame of many components, a large scene file, ray casts.
//   build/bench_engine
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/frame/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"

using namespace eng;

namespace benchcore {
// A light component whose per-frame work is one multiply and one add, so 2000 of them load the
// engine's update path rather than their own code. The big scene also names it by type.
class Spinner : public Component {
public:
    float speed = 1;

protected:
    void Update() override { angle += speed * 0.016f; }
    // Not among the registered fields, so a scene file sets speed alone and this starts from 0.
    float angle = 0;
};
}  // namespace benchcore
using benchcore::Spinner;
// WriteBigScene spells "Spinner" and "speed" as plain strings, so a rename here has to be repeated
// there.
ENG_REGISTER_COMPONENT(Spinner, ENG_NO_BASE, ENG_FIELD(Spinner, speed));

static void BM_FrameWith2000UpdatingObjects(benchmark::State& state) {
    Harness h;
    for (int i = 0; i < 2000; i++) GameObject::Create("obj" + std::to_string(i))->AddComponent<Spinner>();
    // The objects' first frame runs before the timed loop, keeping one-time work out of the
    // figure.
    h.Frame();
    for (auto _ : state) Engine::Step(1.0f / 60);
    state.SetLabel("target < 0.3 ms per frame");
}
BENCHMARK(BM_FrameWith2000UpdatingObjects)->Unit(benchmark::kMillisecond);

// Writes big.scene inside a Scenes folder but returns the folder above it, which the caller sets
// as the resource root.
static std::string WriteBigScene() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "roomlock_bench" / "Scenes";
    fs::create_directories(dir);
    nlohmann::json objects = nlohmann::json::array();
    // Each room brings nine children: 100 + 100 * 9 = 1000 objects, 900 of them with a collider
    // and a Spinner.
    for (int r = 0; r < 100; r++) {
        nlohmann::json room = {{"name", "room" + std::to_string(r)}, {"position", {r, 0, 0}}};
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 9; i++)
            children.push_back({{"name", "item" + std::to_string(i)},
                                {"position", {0, i, 0}},
                                {"rotation", {0, i * 10, 0}},
                                {"components",
                                 {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, {{"type", "Spinner"}, {"speed", i}}}}});
        room["children"] = children;
        objects.push_back(room);
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anyone loads it.
    std::ofstream(dir / "big.scene") << nlohmann::json{{"objects", objects}}.dump();
    return (fs::temp_directory_path() / "roomlock_bench").string();
}

static void BM_ParseAndInstantiate1000ObjectScene(benchmark::State& state) {
    std::string root = WriteBigScene();
    Log::SetEnabled(false);
    Harness h;
    Resources::SetRoots({root});
    for (auto _ : state) {
        // Clearing runs inside the timed loop, so its cost counts too.
        Resources::ClearCache();  // parse every time
        if (!SceneManager::LoadScene("big")) state.SkipWithError("load failed");
    }
    state.SetLabel("1000 objects; target < 30 ms");
    // The roots outlast this function; later benchmarks need the usual ones back.
    Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
}
BENCHMARK(BM_ParseAndInstantiate1000ObjectScene)->Unit(benchmark::kMillisecond);

static void BM_Raycast500Colliders(benchmark::State& state) {
    Harness h;
    for (int i = 0; i < 500; i++) {
        GameObject* go = GameObject::Create("c");
        // A grid of 25 columns and 20 rows, 2 apart, at depths 10 to 16: i = 130 lands at (-15,
        // -10, 14).
        go->transform()->SetPosition({(i % 25) * 2.0f - 25, (i / 25) * 2.0f - 20, 10 + (i % 7)});
        go->transform()->SetEulerAngles({0, i * 7.0f, 0});
        if (i % 3)
            go->AddComponent<BoxCollider>();
        else
            go->AddComponent<SphereCollider>();
    }
    h.Frame();
    int n = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // Start points sweep a 100 by 100 grid, repeating after 10000 rays: n = 250 gives x = 0, y
        // = -19.2.
        float x = (n % 100) * 0.5f - 25, y = ((n / 100) % 100) * 0.4f - 20;
        benchmark::DoNotOptimize(Physics::Raycast(Ray{{x, y, 0}, {0, 0, 1}}, hit));
        n++;
    }
    state.SetLabel("target < 5 us per ray");
}
BENCHMARK(BM_Raycast500Colliders)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
