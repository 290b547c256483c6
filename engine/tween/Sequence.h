#pragma once
// Sequence: tweens and callbacks placed on one timeline, played as one tween.
//
//   auto seq = tween::Sequence();
//   seq->Append(tween::DOMove(t, a, 0.5f))      // 0.0 .. 0.5
//       .Join(tween::DOScale(t, 2.0f, 0.5f))    // 0.0 .. 0.5, with the move
//       .AppendInterval(0.2f)                   // 0.5 .. 0.7
//       .AppendCallback([] { ... })             // at 0.7
//       .Insert(0.1f, tween::DORotate(t, e, 1)); // 0.1 .. 1.1
//
// Build it in the frame it is made: once it has started, or once it sits inside another
// sequence, it refuses changes (logged). Set a child's loops and delay before adding it; the
// places after it are reckoned from its length at that moment. A tween given to a sequence belongs to it from then
// on: the manager no longer steps it and its own controls are ignored. A child starts — reads
// its start values and runs OnStart — when the sequence first reaches it, and runs OnComplete
// when it ends there. A child whose target is destroyed silently kills the whole sequence.
// The sequence's own ease (Linear unless set) bends its timeline; children keep their eases.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

class Sequence : public Tween {
public:
    Sequence();

    // At the end of the timeline.
    Sequence& Append(std::shared_ptr<Tween> tween);
    // At the start of the tween, interval or callback added last.
    Sequence& Join(std::shared_ptr<Tween> tween);
    // At `atTime` seconds from the start of the sequence.
    Sequence& Insert(float atTime, std::shared_ptr<Tween> tween);
    // At the start; everything else moves later by its length.
    Sequence& Prepend(std::shared_ptr<Tween> tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

    // The same, for a tween being set up in the same expression:
    //   seq->Append(tween::DOMove(t, p, 1)->SetEase(Ease::Linear));
    Sequence& Append(Tween& tween) { return Append(tween.weak_from_this().lock()); }
    Sequence& Join(Tween& tween) { return Join(tween.weak_from_this().lock()); }
    Sequence& Insert(float atTime, Tween& tween) { return Insert(atTime, tween.weak_from_this().lock()); }
    Sequence& Prepend(Tween& tween) { return Prepend(tween.weak_from_this().lock()); }

    size_t ItemCount() const { return items_.size(); }

protected:
    bool Startup() override;
    void Apply(float progress, Motion motion) override;
    void Release() override;

private:
    struct Item {
        float start = 0;  // seconds from the start of the sequence
        float span = 0;   // the child's delay and passes; 0 for a callback
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
    };
    bool CanChange(const char* what) const;
    bool Adopt(const std::shared_ptr<Tween>& tween, const char* what);
    void Place(Item item);
    void Forward(float from, float to, Motion motion);
    void Backward(float from, float to, Motion motion);
    // Starts or checks a child before it moves; false when the sequence had to die.
    bool Ready(Tween& child);

    std::vector<Item> items_;  // sorted by start; equal starts keep the order they were added
    float lastStart_ = 0;      // where Join places
    float pos_ = 0;            // seconds, where the children were last put
    bool atPassStart_ = true;  // callbacks exactly at pos_ still due (a fresh or rewound pass)
};

}  // namespace eng
