// The tween step: 1,000 running tweens moved by one frame (target under 0.2 ms), for local
// moves, world moves under a parent, rotations, generic values and a mix inside sequences.
//
//   ./build/bench_tween
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/frame/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweening.h"

using namespace eng;

namespace {

// Times how long the tween system takes to advance 1,000 tweens by one frame. Each TweenFrame
// benchmark passes a Kind to Frame, which fills a fresh world with objects, gives them endless
// tweens and then times Tweens::Update alone. One benchmark writes the transforms directly for
// comparison, and another times the whole life of short tweens. All of them use the engine's
// global world, so each resets it before building and again when done.
constexpr int kTweens = 1000;

enum Kind { LocalMove, WorldMove, Rotate, Value, InSequences };

void Frame(benchmark::State& state, Kind kind) {
    Engine::ResetWorld();
    auto* parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({1, 2, 3});
    std::vector<float> values(kTweens, 0.0f);
    std::vector<Transform*> objs;
    for (int i = 0; i < kTweens; i++) objs.push_back(GameObject::Create("T", parent)->transform());
    for (int i = 0; i < kTweens; i++) {
        std::shared_ptr<Tween> t;
        Transform* tr = objs[i];
        switch (kind) {
            case LocalMove: t = tween::DOLocalMove(tr, {1, 1, 1}, 1.0f); break;
            case WorldMove: t = tween::DOMove(tr, {5, 5, 5}, 1.0f); break;
            case Rotate: t = tween::DOLocalRotate(tr, {0, 90, 0}, 1.0f); break;
            case Value: {
                // The getter and setter keep this raw pointer for as long as the tween runs. It
                // stays valid because values gets its full size before the loop and is not resized
                // afterwards.
                float* v = &values[i];
                t = tween::To<float>(tr, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f);
                break;
            }
            case InSequences: {
                // One pass in four builds a sequence over objs[i] to objs[i + 3], so i = 996 ends
                // exactly at the last object, 999. The other passes must skip the rest of the loop
                // body, since t is still null there.
                if (i % 4) continue;
                auto seq = tween::Sequence();
                seq->Append(tween::DOLocalMove(objs[i], {1, 0, 0}, 0.5f))
                    .Join(tween::DOScale(objs[i + 1], 2.0f, 0.5f))
                    .Append(tween::DOLocalRotate(objs[i + 2], {0, 90, 0}, 0.5f))
                    .AppendCallback([] {})
                    .Append(tween::DOLocalMoveY(objs[i + 3], 1.0f, 0.5f));
                t = seq;
                break;
            }
        }
        t->SetLoops(-1, LoopType::Yoyo);  // keep them running however long the benchmark goes
    }
    Tweens::Update(0.016f, 0.016f);  // every tween started
    // At 0.016 s an update, a one-second tween turns round about every 63 iterations and a
    // 1.5-second sequence about every 94.
    for (auto _ : state) Tweens::Update(0.016f, 0.016f);
    // Counts the tweens inside the sequences, not the sequences: 250 of them with four each give
    // 1,000, so the results compare directly.
    state.counters["tweens"] = kind == InSequences ? kTweens / 4 * 4 : kTweens;
    Engine::ResetWorld();
}

void TweenFrame1000LocalMoves(benchmark::State& s) { Frame(s, LocalMove); }
void TweenFrame1000WorldMoves(benchmark::State& s) { Frame(s, WorldMove); }
void TweenFrame1000Rotations(benchmark::State& s) { Frame(s, Rotate); }
void TweenFrame1000Values(benchmark::State& s) { Frame(s, Value); }
void TweenFrame1000InSequences(benchmark::State& s) { Frame(s, InSequences); }

// What the transforms themselves cost: the same 1,000 writes without tweens.
void Baseline1000TransformWrites(benchmark::State& state) {
    Engine::ResetWorld();
    auto* parent = GameObject::Create("Parent")->transform();
    std::vector<Transform*> objs;
    for (int i = 0; i < kTweens; i++) objs.push_back(GameObject::Create("T", parent)->transform());
    float x = 0;
    for (auto _ : state) {
        // x moves on so that successive frames write different positions, as a running tween
        // would.
        x += 0.001f;
        for (auto* t : objs) t->SetLocalPosition({x, x, x});
    }
    Engine::ResetWorld();
}

// Making and finishing tweens: 1,000 one-frame tweens started, run and dropped.
void TweenCreateRunDrop1000(benchmark::State& state) {
    Engine::ResetWorld();
    auto* tr = GameObject::Create("T")->transform();
    for (auto _ : state) {
        // The 0.01 s duration is shorter than the 0.016 s step, so the first update already
        // carries each tween past its end.
        for (int i = 0; i < kTweens; i++) tween::DOLocalMoveX(tr, static_cast<float>(i), 0.01f);
        Tweens::Update(0.016f, 0.016f);
        Tweens::Update(0.016f, 0.016f);  // the finished ones are released
    }
    Engine::ResetWorld();
}

}  // namespace

BENCHMARK(TweenFrame1000LocalMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenFrame1000WorldMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenFrame1000Rotations)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenFrame1000Values)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenFrame1000InSequences)->Unit(benchmark::kMicrosecond);
BENCHMARK(Baseline1000TransformWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenCreateRunDrop1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
