#pragma once
// Animator: plays named states, each a clip, with one playback speed (negative plays back).
//
//   {"type": "Animator", "controller": "Animations/door", "speed": 1}
//   GetComponent<Animator>()->Play("Open");
//
// The states are the controller's, then one per entry of `clips` named after the clip. A
// state that ends stays on its last pose (a looping clip goes round) and runs the `onEnd`
// given to its Play once; another Play drops it uncalled. Time runs in Update on scaled game
// time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"

namespace eng {

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::string defaultState;  // played before the first frame; empty: the controller's
    float speed = 1;           // may change while playing; 0 holds, negative plays back

    // From `normalizedTime` (0..1) of the state; false (logged) for an unknown state.
    bool Play(const std::string& stateName, float normalizedTime = 0, std::function<void()> onEnd = {});
    bool HasState(const std::string& stateName) const;
    const std::string& CurrentState() const { return state_; }
    bool IsPlaying() const { return player_.IsPlaying(); }
    float normalizedTime() const { return player_.NormalizedTime(); }

protected:
    void Start() override;
    void Update() override;

private:
    // The clip and speed of a state; false when there is none.
    bool Resolve(const std::string& stateName, std::shared_ptr<AnimationClip>& clip, float& stateSpeed) const;
    ClipPlayer player_;
    std::string state_;
    float stateSpeed_ = 1;
    std::function<void()> onEnd_;
};

}  // namespace eng
