#pragma once
// Generic tweens: any value read and written through two functions, bound to a target's
// lifeline so that the tween dies silently with its target. The UI (image and text colours,
// canvas-group alpha, text reveal) and materials build on these.
//
//   tween::To<float>(group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.0f, 1.0f);
//
// The value type is always named: To<float>, To<int>, To<Vec2>, To<Vec3>, To<Vec4>, To<Color>,
// To<Quat> (slerped the shorter way). Ints round to the nearest value.
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/QuatPath.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace eng {

// What a tween moves: an engine object, or just a lifeline. Tweens::Kill(target) finds it by
// the object, and the tween stops once the object is destroyed. Null: bound to nothing.
struct TweenTarget {
    std::shared_ptr<Lifeline> life;
    const void* key = nullptr;
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(const Object* object)
        : life(object ? object->Life() : nullptr), key(object ? dynamic_cast<const void*>(object) : nullptr) {}
    TweenTarget(std::shared_ptr<Lifeline> lifeline) : life(std::move(lifeline)), key(life.get()) {}
};

namespace detail {
template <class T>
T TweenLerp(const T& a, const T& b, float p) {
    if constexpr (std::is_same_v<T, int>)
        return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * p));
    else if constexpr (std::is_same_v<T, Color>)
        return Lerp(a, b, p);
    else
        return a + (b - a) * p;
}
}  // namespace detail

template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(TweenTarget target, std::function<T()> get, std::function<void(T)> set, T end, float duration)
        : life_(std::move(target.life)), get_(std::move(get)), set_(std::move(set)), end_(end) {
        target_ = target.key;
        duration_ = duration;
    }

protected:
    bool Startup() override {
        if (!set_) return false;
        if (get_) start_ = get_();
        if constexpr (std::is_same_v<T, Quat>) path_ = QuatPath(start_, ShorterEnd(start_, end_));
        return true;
    }
    void Apply(float progress, Motion) override {
        if constexpr (std::is_same_v<T, Quat>) set_(path_.At(progress));
        else set_(detail::TweenLerp(start_, end_, progress));
    }
    bool TargetAlive() const override { return !life_ || life_->alive; }
    void Release() override {
        Tween::Release();
        get_ = nullptr;
        set_ = nullptr;
    }

private:
    std::shared_ptr<Lifeline> life_;
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
    std::conditional_t<std::is_same_v<T, Quat>, QuatPath, char> path_{};
};

namespace tween {

namespace detail {
float CheckedDuration(float seconds, const char* what);
}

// A tween of any value from its current one (read when the tween starts) to `end`.
template <class T>
std::shared_ptr<Tween> To(TweenTarget target, std::type_identity_t<std::function<T()>> get,
                          std::type_identity_t<std::function<void(T)>> set, std::type_identity_t<T> end, float duration) {
    if (!set) Log::Error("tween: To without a setter; nothing moves");
    auto t = std::make_shared<ValueTween<T>>(std::move(target), std::move(get), std::move(set), end,
                                             detail::CheckedDuration(duration, "To"));
    Tweens::Add(t);
    return t;
}

}  // namespace tween
}  // namespace eng
