#pragma once
// Animation: plays keyframed clips on its object and the children the clips name.
//
//   {"type": "Animation", "clips": ["Animations/chainsaw_cut"], "playAutomatically": false}
//   GetComponent<Animation>()->Play("chainsaw_cut", [this] { OnCutDone(); });
//
// A clip is named by its file's base name. One clip plays at a time; Play restarts it from
// the beginning. The clip time runs on scaled game time times `speed`, in Update. `onEnd`
// runs once, in the Update in which a clip that does not loop reaches its end (its start
// when playing backwards); Stop or another Play drops it uncalled.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"

namespace eng {

class Animation : public Component {
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;  // the first clip starts before the first frame
    float speed = 1;                // may change while playing; 0 holds, negative plays back

    // The first clip; false (logged) when there is none.
    bool Play();
    // False (logged) when no clip has that name; `onEnd` is then dropped.
    bool Play(const std::string& clipName, std::function<void()> onEnd = {});
    void Stop() {
        player_.Stop();
        onEnd_ = nullptr;
    }
    bool IsPlaying() const { return player_.IsPlaying(); }
    bool IsPlaying(const std::string& clipName) const;
    // 0..1 through the current clip.
    float normalizedTime() const { return player_.NormalizedTime(); }
    void SetNormalizedTime(float t) { player_.SetNormalizedTime(t); }
    AnimationClip* GetClip(const std::string& clipName) const;
    void AddClip(std::shared_ptr<AnimationClip> clip);
    const AnimationClip* CurrentClip() const { return player_.Clip().get(); }

protected:
    void Start() override;
    void Update() override;

private:
    ClipPlayer player_;
    std::function<void()> onEnd_;
};

}  // namespace eng
