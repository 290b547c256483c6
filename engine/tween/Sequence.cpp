/*
 * Plays tweens and callbacks along one timeline. The building calls place items in a list sorted
 * by start time and grow duration_; this is allowed only until the sequence starts or is nested.
 * During playback Apply turns progress into a position and hands the step from pos_ to Forward or
 * Backward, which move the children and run the callbacks crossed. A callback or child may kill
 * the sequence, so IsActive is checked after each of them.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Negative, infinite and NaN times all become 0, which keeps the sort order and duration_
// meaningful.
float ValidTime(float t, const char* what) {
    if (std::isfinite(t) && t >= 0) return t;
    Log::Error("tween sequence: %s at an invalid time (%g); using 0", what, static_cast<double>(t));
    return 0;
}
}  // namespace

// Linear, so that progress times duration_ matches the seconds the items were placed at.
Sequence::Sequence() { ease_ = Ease::Linear; }

bool Sequence::CanChange(const char* what) const {
    if (!IsActive()) return false;  // killed: quietly ignored, like every other call
    if (IsStarted()) {
        Log::Error("tween sequence: %s after the sequence started is ignored; build it in the frame it is made", what);
        return false;
    }
    if (IsNested()) {
        Log::Error("tween sequence: %s on a sequence inside another sequence is ignored", what);
        return false;
    }
    return true;
}

bool Sequence::Adopt(const std::shared_ptr<Tween>& t, const char* what) {
    if (!CanChange(what)) return false;
    if (!t) {
        Log::Error("tween sequence: %s of a null tween is ignored", what);
        return false;
    }
    if (t.get() == this) {
        Log::Error("tween sequence: a sequence cannot hold itself");
        return false;
    }
    if (!t->IsActive()) return false;  // a killed tween (its factory has logged why)
    if (t->IsNested()) {
        Log::Error("tween sequence: %s of a tween that already belongs to a sequence is ignored", what);
        return false;
    }
    if (t->IsStarted()) {
        Log::Error("tween sequence: %s of a tween that has already started is ignored", what);
        return false;
    }
    if (t->Loops() < 0) {
        Log::Warning("tween sequence: an endless tween inside a sequence plays one pass");
        t->loops_ = 1;
    }
    // From here on no other sequence will adopt this tween, and if it is itself a sequence it can
    // no longer be changed.
    t->nested_ = true;
    return true;
}

void Sequence::Place(Item item) {
    // upper_bound puts an item after those with the same start, so items at equal times play in
    // the order they were added. For example, after Append of 2 s and Append of 1 s, a joined 4 s
    // tween starts at 2 and duration_ becomes 6.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](float s, const Item& i) { return s < i.start; });
    lastStart_ = item.start;
    duration_ = std::max(duration_, item.start + item.span);
    items_.insert(at, std::move(item));
}

Sequence& Sequence::Append(std::shared_ptr<Tween> t) {
    if (Adopt(t, "Append")) Place({duration_, t->SpanInSequence(), t, nullptr});
    return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> t) {
    if (Adopt(t, "Join")) Place({lastStart_, t->SpanInSequence(), t, nullptr});
    return *this;
}

Sequence& Sequence::Insert(float atTime, std::shared_ptr<Tween> t) {
    if (Adopt(t, "Insert")) Place({ValidTime(atTime, "Insert"), t->SpanInSequence(), t, nullptr});
    return *this;
}

Sequence& Sequence::Prepend(std::shared_ptr<Tween> t) {
    if (!Adopt(t, "Prepend")) return *this;
    float span = t->SpanInSequence();
    // Shifting every item by the same amount keeps the list sorted.
    for (auto& i : items_) i.start += span;
    duration_ += span;
    Place({0, span, t, nullptr});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!CanChange("AppendInterval")) return *this;
    // A Join after the interval starts with the interval, an Append after its end: with 2 s placed
    // and 1 s added, that is 2 and 3.
    lastStart_ = duration_;
    duration_ += ValidTime(seconds, "AppendInterval");
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!CanChange("PrependInterval")) return *this;
    float s = ValidTime(seconds, "PrependInterval");
    for (auto& i : items_) i.start += s;
    duration_ += s;
    lastStart_ = 0;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (CanChange("AppendCallback") && fn) Place({duration_, 0, nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (CanChange("InsertCallback") && fn) Place({ValidTime(atTime, "InsertCallback"), 0, nullptr, std::move(fn)});
    return *this;
}

// ---------------------------------------------------------------- playback

bool Sequence::Startup() {
    // A child's own settings may have changed since it was placed (loops set after Append).
    for (auto& i : items_)
        if (i.tween) {
            if (i.tween->loops_ < 0) i.tween->loops_ = 1;
            i.span = i.tween->SpanInSequence();
            // Only the total is stretched; start times stay as placed, so a child that has grown
            // overlaps what follows it.
            duration_ = std::max(duration_, i.start + i.span);
        }
    pos_ = 0;
    atPassStart_ = true;
    return true;
}

bool Sequence::Ready(Tween& child) {
    // Children start when playback first reaches them, not with the sequence. One that cannot
    // start or is no longer alive ends the whole sequence.
    if (child.IsStarted() ? child.Alive() : child.DoStartup()) return true;
    DieSilently();
    return false;
}

void Sequence::Apply(float progress, Motion motion) {
    float to = std::clamp(progress * duration_, 0.0f, duration_);
    float from = pos_;
    // The second case lets a step of zero length at the start of a pass still run what sits at 0.
    if (to > from || (to == from && atPassStart_)) {
        Forward(from, to, motion);
    } else if (to < from) {
        Backward(from, to, motion);
    }
    // Rewound to the start: callbacks at 0 are due again on the next forward pass — but not
    // after playing back to 0, since a yoyo has just run them on the way.
    if (to == 0 && motion == Motion::Jump) atPassStart_ = true;
}

void Sequence::Forward(float from, float to, Motion motion) {
    // Callbacks run when their start lies after from and up to to, so none repeats on the next
    // step: going 0 to 0.5 and then to 1, one at 0.5 runs only in the first step. At the start of
    // a pass, from itself counts too.
    const bool inclusive = atPassStart_;
    atPassStart_ = false;
    pos_ = to;
    // By index: a callback may kill the sequence, never change its items.
    for (size_t i = 0; i < items_.size(); i++) {
        Item& it = items_[i];
        if (it.start > to) break;
        if (it.callback) {
            if (motion == Motion::Play && (it.start > from || (inclusive && it.start >= from))) {
                auto keep = weak_from_this().lock();  // the callback may drop the last handle
                it.callback();
                if (!IsActive()) return;
            }
            continue;
        }
        // Strictly less, so a child of zero length at 0 is still visited by the first step.
        if (it.start + it.span < from) continue;  // passed before this step; stays at its end
        if (!Ready(*it.tween)) return;
        if (!IsActive()) return;
        // Capped at the span, so a step from 0.9 to 1.3 leaves a child that ends at 1 exactly on
        // its end.
        it.tween->SequenceGoto(std::min(to - it.start, it.span), motion);
        if (!IsActive()) return;
    }
}

void Sequence::Backward(float from, float to, Motion motion) {
    pos_ = to;
    // Walks from the last item to the first, so where two children drive the same value, the
    // earlier one writes last.
    for (size_t i = items_.size(); i-- > 0;) {
        Item& it = items_[i];
        if (it.start > from) continue;
        if (it.callback) {
            // The mirror of Forward: to counts and from does not. Going from 2 back to 1 runs a
            // callback at 1 but not one at 2.
            if (motion == Motion::Play && it.start >= to && it.start < from) {
                auto keep = weak_from_this().lock();
                it.callback();
                if (!IsActive()) return;
            }
            continue;
        }
        if (it.start + it.span < to) continue;  // wholly before the range: stays at its end
        Tween& child = *it.tween;
        if (!child.IsStarted()) continue;       // never reached
        if (!Ready(child)) return;
        // A child that starts after the new position is put back to its own beginning.
        child.SequenceGoto(std::max(to - it.start, 0.0f), motion);
        if (!IsActive()) return;
    }
}

void Sequence::Release() {
    Tween::Release();
    // Passes the release on to the children and drops the callbacks along with whatever they
    // captured.
    for (auto& i : items_) {
        if (i.tween) i.tween->Release();
        i.callback = nullptr;
    }
}

}  // namespace eng
