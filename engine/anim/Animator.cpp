/*
 * Turns state names into clips and drives one ClipPlayer with them. Play looks the name up through
 * Resolve, keeps the state's own speed and poses the objects at once. Update then advances the
 * player by scaled frame time and runs the stored callback when the player reports an end. Start
 * falls back to a default state only if nothing was played before it.
 */
#include "engine/anim/Animator.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"

namespace eng {

ENG_REGISTER_COMPONENT(Animator, ENG_NO_BASE, ENG_FIELD(Animator, controller), ENG_FIELD(Animator, clips),
                       ENG_FIELD(Animator, defaultState), ENG_FIELD(Animator, speed));

// Controller states are searched before the loose clips, so a controller state hides a clip of the
// same name. On failure the outputs keep their old values.
bool Animator::Resolve(const std::string& name, std::shared_ptr<AnimationClip>& clip, float& stateSpeed) const {
    if (controller)
        if (const auto* s = controller->Find(name)) {
            clip = s->clip;
            stateSpeed = s->speed;
            return true;
        }
    for (const auto& c : clips)
        if (c && c->name == name) {
            clip = c;
            stateSpeed = 1;
            return true;
        }
    return false;
}

bool Animator::HasState(const std::string& name) const {
    std::shared_ptr<AnimationClip> clip;
    float s = 1;
    return Resolve(name, clip, s);
}

bool Animator::Play(const std::string& name, float normalizedTime, std::function<void()> onEnd) {
    // Dropped before the lookup, so a Play that fails still cancels the pending callback while the
    // old state goes on playing.
    onEnd_ = nullptr;
    std::shared_ptr<AnimationClip> clip;
    float s = 1;
    if (!Resolve(name, clip, s)) {
        Log::Error("Animator on '%s': no state named '%s'", transform->GetPath().c_str(), name.c_str());
        return false;
    }
    state_ = name;
    stateSpeed_ = s;
    player_.Play(std::move(clip), transform, normalizedTime);
    onEnd_ = std::move(onEnd);
    return true;
}

void Animator::Start() {
    if (!state_.empty()) return;  // told to play before its first frame
    std::string first = !defaultState.empty() ? defaultState : (controller ? controller->defaultState : "");
    if (!first.empty()) Play(first);
}

void Animator::Update() {
    // The speeds multiply: speed 2 with a state speed of -0.5 runs the clip backwards at its
    // normal rate.
    if (!player_.Advance(Time::deltaTime() * speed * stateSpeed_) || !onEnd_) return;
    auto done = std::move(onEnd_);  // the callback may play again and set a new one
    // A moved-from std::function has an unspecified value, so it is emptied by hand.
    onEnd_ = nullptr;
    done();
}

}  // namespace eng
