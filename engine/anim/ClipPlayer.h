#pragma once
// ClipPlayer: plays one AnimationClip on an object tree. The engine under Animation and Animator.
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/base/Object.h"

namespace eng {

class MeshRenderer;
class Transform;

class ClipPlayer {
public:
    // Starts `clip` on `root` at `normalizedTime` (0..1) and poses the objects at once. Each
    // curve's path is looked up here; a missing object is logged and its curve skipped.
    void Play(std::shared_ptr<AnimationClip> clip, Transform* root, float normalizedTime = 0);
    void Stop() { playing_ = false; }
    // Moves the clip time by `dt` seconds (negative plays backwards) and poses the objects. A
    // looping clip wraps; another stops at its end (or at its start going backwards), and
    // only then does Advance answer true.
    bool Advance(float dt);

    bool IsPlaying() const { return playing_; }
    const std::shared_ptr<AnimationClip>& Clip() const { return clip_; }
    float Time() const { return time_; }  // seconds into the clip
    // Position in the clip, 0..1.
    float NormalizedTime() const;
    void SetNormalizedTime(float normalized);

private:
    void Sample();
    struct Binding {
        Ref<Transform> target;
        Ref<MeshRenderer> renderer;  // material curves
        const AnimationClip::Curve* curve;
    };
    std::shared_ptr<AnimationClip> clip_;
    std::vector<Binding> bindings_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace eng
