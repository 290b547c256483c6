#pragma once
// AnimatorController: the named states of an Animator, each a clip. Files are ".controller"
// JSON ("Animations/door"):
//
//   {"defaultState": "Closed",
//    "states": [{"name": "Open", "clip": "Animations/door_open", "speed": 1},
//               {"name": "Closed", "clip": "Animations/door_closed"}]}
//
// A state without "name" is named after its clip. States whose clip is missing are logged and
// left out.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/asset/Resource.h"

namespace eng {

class AnimatorController : public Resource {
public:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;  // times the Animator's speed
    };
    std::vector<State> states;
    std::string defaultState;  // empty: the animator idles until told to play

    const State* Find(const std::string& stateName) const;

    static std::vector<std::string> Extensions() { return {".controller"}; }
    static std::shared_ptr<AnimatorController> LoadFromFile(const std::string& file);
    static std::shared_ptr<AnimatorController> FromJson(const std::string& text, const std::string& fileForMessages);
};

}  // namespace eng
