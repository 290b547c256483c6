/*
 * Builds tween sequences from ready-made tweens, or from two scale steps for a panel. Each call
 * makes a new sequence and returns it, and the shared TweenTools object holds no tween state of
 * its own. Null tweens are skipped.
 */
#include "game/core/TweenTools.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweening.h"

namespace game {

TweenTools* TweenTools::Instance() {
    if (!instance) instance = new TweenTools();  // lives to the end of the process
    return instance;
}

std::shared_ptr<eng::Sequence> TweenTools::AppendTweenSequence(const std::vector<std::shared_ptr<eng::Tween>>& tweeners) {
    auto seq = eng::tween::Sequence();
    for (const auto& t : tweeners)
        if (t) seq->Append(t);
    return seq;
}

std::shared_ptr<eng::Sequence> TweenTools::InsertTweenSequence(float offTime,
                                                               const std::vector<std::shared_ptr<eng::Tween>>& tweeners) {
    auto seq = eng::tween::Sequence();
    // The start time comes from the array index, so a null entry still takes up its slot: with
    // offTime 0.1, tween 2 starts at 0.2 even if tween 1 is null.
    for (size_t i = 0; i < tweeners.size(); i++)
        if (tweeners[i]) seq->Insert(static_cast<float>(i) * offTime, tweeners[i]);
    return seq;
}

std::shared_ptr<eng::Sequence> TweenTools::SetPanelScaleTween(eng::Transform* trans, float scale1, float scale2,
                                                              float speed1, float speed2) {
    auto seq = eng::tween::Sequence();
    if (!trans) {
        eng::Log::Error("SetPanelScaleTween: no transform");
        // The empty sequence spares callers a null handle.
        return seq;
    }
    // Set right away, so the panel does not stay at its old scale until the first tween step.
    trans->SetLocalScale(eng::Vec3(0));
    seq->Append(eng::tween::DOScale(trans, scale1, speed1)).Append(eng::tween::DOScale(trans, scale2, speed2));
    return seq;
}

}  // namespace game
