// Start-up cost: registering the managers (which loads the nine tables) and reading each table.
// Uses the shipped tables in assets/Jsons; falls back to the test fixtures when they are absent.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/frame/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/app/GameConfig.h"
#include "game/app/GameEntry.h"
#include "game/data/JsonTools.h"
#include "game/data/DialogData.h"
#include "game/data/GamePropData.h"
#include "game/data/LanguageData.h"
#include "game/data/LevelData.h"

namespace {

void UseTableRoot() {
    static const bool done = [] {
        std::string shipped = ROOMLOCK_ASSET_DIR;
        std::string fixtures = shipped + "/../tests/fixtures/game";
        bool haveShipped = std::filesystem::exists(shipped + "/Jsons/LanguageData.json");
        eng::Resources::SetRoots({haveShipped ? shipped : fixtures});
        eng::Log::SetEnabled(false);
        return true;
    }();
    (void)done;
}

void StartUp() {
    eng::Engine::ResetWorld();
    eng::GameObject::Create("Manager")->AddComponent<game::GameConfig>();
    eng::GameObject::Create("Entry")->AddComponent<game::GameEntry>()->RegistSingle();
}

// The whole registration with the table files read from disk, as on a first start.
void BM_RegisterManagersCold(benchmark::State& state) {
    UseTableRoot();
    for (auto _ : state) {
        eng::Resources::ClearCache();
        StartUp();
    }
    eng::Engine::ResetWorld();
}
BENCHMARK(BM_RegisterManagersCold)->Unit(benchmark::kMillisecond);

// The same with the text already cached: the cost of parsing and building the records.
void BM_RegisterManagersWarm(benchmark::State& state) {
    UseTableRoot();
    StartUp();
    for (auto _ : state) StartUp();
    eng::Engine::ResetWorld();
}
BENCHMARK(BM_RegisterManagersWarm)->Unit(benchmark::kMillisecond);

template <class T>
void BM_ParseTable(benchmark::State& state, const char* table) {
    UseTableRoot();
    std::string text = game::JsonTools::LoadJson(table);
    size_t records = 0;
    for (auto _ : state) {
        auto list = game::JsonTools::ToListObject<T>(text, table);
        records = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void BM_ParseLanguageData(benchmark::State& s) { BM_ParseTable<game::LanguageData>(s, "LanguageData"); }
void BM_ParseGamePropData(benchmark::State& s) { BM_ParseTable<game::GamePropData>(s, "GamePropData"); }
void BM_ParseDialogData(benchmark::State& s) { BM_ParseTable<game::DialogData>(s, "DialogData"); }
void BM_ParseLevelData(benchmark::State& s) { BM_ParseTable<game::LevelData>(s, "LevelData"); }
BENCHMARK(BM_ParseLanguageData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseGamePropData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseDialogData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseLevelData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
