#include "engine/tween/Tweens.h"

#include <algorithm>
#include <vector>

#include "engine/base/Object.h"
#include "engine/frame/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace eng {

namespace {
struct Completion {
    float when;    // fraction of the frame at which it ended
    size_t order;  // then the order tweens were made
    std::shared_ptr<Tween> tween;
};

struct State {
    std::vector<std::shared_ptr<Tween>> list;     // stepped every frame
    std::vector<std::shared_ptr<Tween>> pending;  // made while stepping; join after it
    std::vector<Completion> completions;
    bool updating = false;
    bool clearRequested = false;
};
State& S() {
    static State s;
    return s;
}

bool Matches(const Tween& t, const void* key, const Object* obj) {
    if (t.Target() == key) return true;
    if (!obj || !t.Target()) return false;
    // Generic tweens bound to a lifeline carry it as their key; a GameObject also answers
    // for its transform's tweens.
    if (t.Target() == obj->Life().get()) return true;
    if (auto* go = dynamic_cast<const GameObject*>(obj)) {
        const Transform* tr = go->transform();
        return tr && (t.Target() == static_cast<const void*>(tr) || t.Target() == tr->Life().get());
    }
    return false;
}

int KillMatching(const void* key, const Object* obj, bool complete, bool all) {
    auto& s = S();
    // A snapshot: a completion callback may start or kill tweens.
    std::vector<std::shared_ptr<Tween>> hit;
    for (auto* v : {&s.list, &s.pending})
        for (auto& t : *v)
            if (t->IsActive() && !t->IsNested() && (all || Matches(*t, key, obj))) hit.push_back(t);
    for (auto& t : hit) t->Kill(complete);
    return static_cast<int>(hit.size());
}
}  // namespace

void Tweens::EnsureInstalled() {
    static const bool installed = [] {
        Engine::AddHook(FramePhase::AfterUpdate, "tweens", [] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
        Engine::AddResetHook("tweens", [] { Clear(); });
        return true;
    }();
    (void)installed;
}

void Tweens::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    EnsureInstalled();
    auto& s = S();
    (s.updating ? s.pending : s.list).push_back(std::move(tween));
}

int Tweens::Kill(const void* target, bool complete) {
    if (!target) return 0;
    return KillMatching(target, nullptr, complete, false);
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillMatching(dynamic_cast<const void*>(target), target, complete, false);
}

int Tweens::KillAll(bool complete) { return KillMatching(nullptr, nullptr, complete, true); }

bool Tweens::IsTweening(const void* target) {
    if (!target) return false;
    for (auto* v : {&S().list, &S().pending})
        for (auto& t : *v)
            if (t->IsActive() && !t->IsNested() && !t->IsComplete() && t->Target() == target) return true;
    return false;
}

bool Tweens::IsTweening(const Object* target) {
    if (!target) return false;
    for (auto* v : {&S().list, &S().pending})
        for (auto& t : *v)
            if (t->IsActive() && !t->IsNested() && !t->IsComplete() && Matches(*t, dynamic_cast<const void*>(target), target))
                return true;
    return false;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (auto* v : {&S().list, &S().pending})
        for (auto& t : *v) n += t->IsActive() && !t->IsNested();
    return n;
}

void Tweens::Update(float scaledDt, float unscaledDt) {
    auto& s = S();
    if (s.updating) return;  // a callback stepping the frame again
    s.updating = true;
    s.completions.clear();
    // By index over a list nothing appends to while we walk it (new tweens go to pending).
    for (size_t i = 0; i < s.list.size(); i++) {
        Tween& t = *s.list[i];
        if (!t.active_ || t.nested_) continue;
        float dt = t.clock_ == UpdateClock::Scaled ? scaledDt : unscaledDt;
        float left = 0;
        if (t.Step(dt, left)) {
            float when = dt > 0 ? std::clamp((dt - left) / dt, 0.0f, 1.0f) : 0.0f;
            s.completions.push_back({when, i, s.list[i]});
        }
    }
    // Completion callbacks in the order the tweens ended within the frame.
    std::stable_sort(s.completions.begin(), s.completions.end(), [](const Completion& a, const Completion& b) {
        return a.when < b.when || (a.when == b.when && a.order < b.order);
    });
    for (size_t i = 0; i < s.completions.size() && !s.clearRequested; i++) {
        Tween& t = *s.completions[i].tween;
        if (t.complete_) t.FinishCompletion();  // not if a callback restarted it meanwhile
    }
    s.completions.clear();
    s.updating = false;

    if (s.clearRequested) {
        Clear();
        return;
    }
    // Drop what ended or moved into a sequence; release what ended so captured state goes.
    std::erase_if(s.list, [](const std::shared_ptr<Tween>& t) {
        if (t->nested_) return true;
        if (t->active_) return false;
        t->Release();
        return true;
    });
    for (auto& t : s.pending) s.list.push_back(std::move(t));
    s.pending.clear();
}

void Tweens::Clear() {
    auto& s = S();
    if (s.updating) {
        s.clearRequested = true;
        for (auto& t : s.list) t->DieSilently();
        for (auto& t : s.pending) t->DieSilently();
        return;
    }
    s.clearRequested = false;
    auto list = std::move(s.list);
    auto pending = std::move(s.pending);
    s.list.clear();
    s.pending.clear();
    for (auto* v : {&list, &pending})
        for (auto& t : *v) {
            if (!t->nested_) t->DieSilently();
            t->Release();
        }
}

}  // namespace eng
