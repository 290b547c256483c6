/*
 * Builds the tweens that drive one property of a transform and hands them out as shared handles.
 * The public functions answer a null transform with an already killed handle; otherwise they check
 * the duration, construct the tween and register it through Tweens::Add. After that the base Tween
 * is in charge: Startup reads the start value once, then Apply receives an eased fraction and
 * works out the full value from the stored start, not from the last frame's result. Jumps and
 * backward steps therefore need no undoing.
 */
#include "engine/tween/TransformTweens.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/QuatPath.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"

namespace eng {

namespace tween::detail {
// isfinite turns away NaN and the infinities, the comparison turns away negatives: -1 becomes 0
// with a log, while 0 itself passes quietly.
float CheckedDuration(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::Error("tween: %s with an invalid duration (%g); it ends at once", what, static_cast<double>(seconds));
    return 0;
}
}  // namespace tween::detail

namespace {

using tween::detail::CheckedDuration;

// Holds a transform with its lifeline; the base of every tween here.
class TransformTweenBase : public Tween {
protected:
    // Dereferences t, so the factories have to test for null before constructing. The lifeline is
    // shared, which keeps its flag readable after the transform is gone.
    TransformTweenBase(Transform* t, float duration) : t_(t), life_(t->Life()) {
        target_ = static_cast<const void*>(t);
        duration_ = duration;
    }
    // Goes through life_ and not t_, because t_ may already dangle when this is asked.
    bool TargetAlive() const override { return life_->alive; }
    Transform* t_;
    std::shared_ptr<Lifeline> life_;
};

enum class VecProp { Position, LocalPosition, LocalScale };
// One bit per component: 1 for x, 2 for y, 4 for z; together 7.
constexpr int kAllAxes = 7;

// Moves a vector property in a straight line. Components of end_ whose bit is missing from axes_
// are ignored.
class VecTween final : public TransformTweenBase {
public:
    VecTween(Transform* t, VecProp prop, Vec3 end, int axes, float duration)
        : TransformTweenBase(t, duration), prop_(prop), end_(end), axes_(axes) {}

protected:
    bool Startup() override {
        start_ = Get();
        return true;
    }
    void Apply(float p, Motion) override {
        // p may leave 0..1 with an overshooting ease: from 2 to 4, p = 1.1 gives 4.2.
        Vec3 v = start_ + (end_ - start_) * p;
        if (axes_ != kAllAxes) {
            // One axis: the others stay wherever anything else puts them.
            Vec3 cur = Get();
            // With axes_ 2 only bit 1 is set, so v[0] and v[2] are replaced by the current x and z
            // and only y is driven.
            for (int i = 0; i < 3; i++)
                if (!(axes_ & (1 << i))) v[i] = cur[i];
        }
        switch (prop_) {
            case VecProp::Position: t_->SetPosition(v); break;
            case VecProp::LocalPosition: t_->SetLocalPosition(v); break;
            case VecProp::LocalScale: t_->SetLocalScale(v); break;
        }
    }

private:
    Vec3 Get() const {
        switch (prop_) {
            case VecProp::Position: return t_->position();
            case VecProp::LocalPosition: return t_->localPosition();
            case VecProp::LocalScale: return t_->localScale();
        }
        return {};
    }
    VecProp prop_;
    Vec3 start_{0};
    Vec3 end_;
    int axes_;
};

class RotateTween final : public TransformTweenBase {
public:
    RotateTween(Transform* t, bool local, Quat end, float duration) : TransformTweenBase(t, duration), local_(local), end_(end) {}

protected:
    bool Startup() override {
        Quat start = local_ ? t_->localRotation() : t_->rotation();
        // The path needs the rotation found at start, so it cannot be built in the constructor.
        // normalize needs a non-zero end_.
        path_ = QuatPath(start, ShorterEnd(start, glm::normalize(end_)));
        return true;
    }
    void Apply(float p, Motion) override {
        Quat q = path_.At(p);
        if (local_) t_->SetLocalRotation(q);
        else t_->SetRotation(q);
    }

private:
    bool local_;
    Quat end_;
    QuatPath path_;
};

// Deterministic noise: the same shake plays the same way every run (replays, tests).
float Noise(uint32_t& state) {
    // Unsigned overflow wraps by definition, so the sequence is the same on all platforms with
    // 32-bit arithmetic.
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly: 0 maps to -1, 2^23 to 0, and
    // the largest value to just under 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;  // -1..1
}

// Follows straight segments between random offsets drawn once in the constructor, so further loops
// and restarts repeat the same shake.
class ShakeTween final : public TransformTweenBase {
public:
    ShakeTween(Transform* t, float duration, Vec3 strength, int vibrato) : TransformTweenBase(t, duration) {
        // Replaces the base default of OutQuad, which would crowd the evenly spaced points towards
        // the beginning. A later SetEase still overrides it.
        ease_ = Ease::Linear;
        // Shared by all shakes: the first constructed gets 12345, the next 12346, so equal
        // arguments still give different shakes and the order of construction decides which one is
        // played.
        static uint32_t seed = 12345u;
        uint32_t s = seed++;
        // Number of segments: vibrato 10 over 0.5 s gives 5, hence 6 points. The minimum of 2
        // leaves at least one inner point, even for a zero duration.
        int n = std::max(2, static_cast<int>(std::lround(std::max(vibrato, 1) * duration)));
        points_.resize(n + 1, Vec3(0));
        for (int k = 1; k < n; k++) {
            // With n = 5 the inner points are scaled by 0.8, 0.6, 0.4 and 0.2.
            float fade = 1.0f - static_cast<float>(k) / static_cast<float>(n);
            points_[k] = Vec3(Noise(s), Noise(s), Noise(s)) * strength * fade;
        }
    }

protected:
    bool Startup() override {
        start_ = t_->localPosition();
        return true;
    }
    void Apply(float p, Motion) override {
        // Position along the points: with 6 of them p = 0.5 gives x = 2.5, halfway between points
        // 2 and 3. The clamp keeps overshooting eases inside the array.
        float x = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(points_.size() - 1);
        // At p = 1 x is 5; capping k at 4 keeps k + 1 valid and makes f = 1, which lands on the
        // final zero offset.
        size_t k = std::min(static_cast<size_t>(x), points_.size() - 2);
        float f = x - static_cast<float>(k);
        t_->SetLocalPosition(start_ + points_[k] + (points_[k + 1] - points_[k]) * f);
    }

private:
    std::vector<Vec3> points_;  // offsets at evenly spaced times; first and last are zero
    Vec3 start_{0};
};

// Adds a damped sine to the scale. The factor 1 - p reaches zero at the end, so the scale returns
// to start_ whatever the sine gives.
class PunchTween final : public TransformTweenBase {
public:
    PunchTween(Transform* t, float duration, Vec3 punch, int vibrato, float elasticity)
        : TransformTweenBase(t, duration), punch_(punch), vibrato_(std::max(vibrato, 1)), elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {
        ease_ = Ease::Linear;
    }

protected:
    bool Startup() override {
        start_ = t_->localScale();
        return true;
    }
    void Apply(float p, Motion) override {
        p = std::clamp(p, 0.0f, 1.0f);
        // One half swing per unit of vibrato_: with 10, the first peak is at p = 0.05, where s is
        // 1 and the push is 0.95 of punch_.
        float s = std::sin(math::PI * p * static_cast<float>(vibrato_));
        // Negative s is a swing to the far side of the start: elasticity 0 flattens it, 1 keeps it
        // whole.
        if (s < 0) s *= elasticity_;
        t_->SetLocalScale(start_ + punch_ * (s * (1 - p)));
    }

private:
    Vec3 punch_;
    int vibrato_;
    float elasticity_;
    Vec3 start_{1};
};

// The handle a call on a missing transform answers: inert and already killed.
class InertTween final : public Tween {
protected:
    bool Startup() override { return false; }
    void Apply(float, Motion) override {}
};

// The handle is not registered, and Kill clears its active flag, so callers can chain settings and
// controls without a null check.
std::shared_ptr<Tween> Missing(const char* what) {
    Log::Error("tween: %s on a missing transform; nothing moves", what);
    auto t = std::make_shared<InertTween>();
    t->Kill();
    return t;
}

// The tween must be born in a shared_ptr: Sequence's overloads taking Tween& recover the handle
// through weak_from_this, which would otherwise be empty.
template <class T, class... Args>
std::shared_ptr<Tween> Make(Args&&... args) {
    auto t = std::make_shared<T>(std::forward<Args>(args)...);
    Tweens::Add(t);
    return t;
}

std::shared_ptr<Tween> Vec(const char* what, Transform* t, VecProp prop, Vec3 to, int axes, float duration) {
    if (!t) return Missing(what);
    return Make<VecTween>(t, prop, to, axes, CheckedDuration(duration, what));
}

std::shared_ptr<Tween> Rot(const char* what, Transform* t, bool local, Quat to, float duration) {
    if (!t) return Missing(what);
    return Make<RotateTween>(t, local, to, CheckedDuration(duration, what));
}

}  // namespace

namespace tween {

std::shared_ptr<Tween> DOMove(Transform* t, Vec3 to, float d) { return Vec("DOMove", t, VecProp::Position, to, kAllAxes, d); }
// The zeros are never written: mask 1 makes Apply take y and z from the transform. The other
// single-axis functions work the same way.
std::shared_ptr<Tween> DOMoveX(Transform* t, float x, float d) { return Vec("DOMoveX", t, VecProp::Position, {x, 0, 0}, 1, d); }
std::shared_ptr<Tween> DOMoveY(Transform* t, float y, float d) { return Vec("DOMoveY", t, VecProp::Position, {0, y, 0}, 2, d); }
std::shared_ptr<Tween> DOMoveZ(Transform* t, float z, float d) { return Vec("DOMoveZ", t, VecProp::Position, {0, 0, z}, 4, d); }
std::shared_ptr<Tween> DOLocalMove(Transform* t, Vec3 to, float d) {
    return Vec("DOLocalMove", t, VecProp::LocalPosition, to, kAllAxes, d);
}
std::shared_ptr<Tween> DOLocalMoveX(Transform* t, float x, float d) {
    return Vec("DOLocalMoveX", t, VecProp::LocalPosition, {x, 0, 0}, 1, d);
}
std::shared_ptr<Tween> DOLocalMoveY(Transform* t, float y, float d) {
    return Vec("DOLocalMoveY", t, VecProp::LocalPosition, {0, y, 0}, 2, d);
}
std::shared_ptr<Tween> DOLocalMoveZ(Transform* t, float z, float d) {
    return Vec("DOLocalMoveZ", t, VecProp::LocalPosition, {0, 0, z}, 4, d);
}

// The angles become an orientation before the tween sees them, so 360 degrees about an axis equals
// 0 and makes no full turn.
std::shared_ptr<Tween> DORotate(Transform* t, Vec3 e, float d) { return Rot("DORotate", t, false, math::Euler(e), d); }
std::shared_ptr<Tween> DOLocalRotate(Transform* t, Vec3 e, float d) { return Rot("DOLocalRotate", t, true, math::Euler(e), d); }
std::shared_ptr<Tween> DORotateQuaternion(Transform* t, Quat q, float d) { return Rot("DORotateQuaternion", t, false, q, d); }
std::shared_ptr<Tween> DOLocalRotateQuaternion(Transform* t, Quat q, float d) {
    return Rot("DOLocalRotateQuaternion", t, true, q, d);
}

std::shared_ptr<Tween> DOScale(Transform* t, Vec3 to, float d) { return Vec("DOScale", t, VecProp::LocalScale, to, kAllAxes, d); }
std::shared_ptr<Tween> DOScale(Transform* t, float s, float d) { return Vec("DOScale", t, VecProp::LocalScale, Vec3(s), kAllAxes, d); }

// The duration has to be checked before construction, since the constructor sizes its point array
// from it.
std::shared_ptr<Tween> DOShakePosition(Transform* t, float d, Vec3 strength, int vibrato) {
    if (!t) return Missing("DOShakePosition");
    return Make<ShakeTween>(t, CheckedDuration(d, "DOShakePosition"), strength, vibrato);
}
std::shared_ptr<Tween> DOShakePosition(Transform* t, float d, float strength, int vibrato) {
    return DOShakePosition(t, d, Vec3(strength), vibrato);
}

std::shared_ptr<Tween> DOPunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
    if (!t) return Missing("DOPunchScale");
    return Make<PunchTween>(t, CheckedDuration(d, "DOPunchScale"), punch, vibrato, elasticity);
}

// Does not use Make, which would return the base type and hide Append, Join and the rest.
std::shared_ptr<eng::Sequence> Sequence() {
    auto s = std::make_shared<eng::Sequence>();
    Tweens::Add(s);
    return s;
}

}  // namespace tween
}  // namespace eng
