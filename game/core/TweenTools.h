#pragma once
// TweenTools: builders of tween sequences. The sequences start on their own with the tween
// library's defaults; callers keep the handle to stop them early.
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace eng {
class Sequence;
class Transform;
class Tween;
}  // namespace eng

namespace game {

class TweenTools {
public:
    static TweenTools* Instance();

    // The tweens one after another, in array order; none gives an empty sequence.
    std::shared_ptr<eng::Sequence> AppendTweenSequence(const std::vector<std::shared_ptr<eng::Tween>>& tweeners = {});
    // Tween i starts at i * offTime seconds; with 0 they all run together.
    std::shared_ptr<eng::Sequence> InsertTweenSequence(float offTime, const std::vector<std::shared_ptr<eng::Tween>>& tweeners);
    // A pop-in: the scale goes to zero at once, then to scale1 over speed1 seconds and on to
    // scale2 over speed2 seconds (speeds are durations).
    std::shared_ptr<eng::Sequence> SetPanelScaleTween(eng::Transform* trans, float scale1, float scale2, float speed1,
                                                      float speed2);

private:
    TweenTools() = default;
    static inline TweenTools* instance = nullptr;
};

}  // namespace game
