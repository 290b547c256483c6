/*
 * Builds a controller from JSON text and finds its states by name. LoadFromFile reads the file and
 * hands the text to FromJson, which loads each state's clip through Resources as it goes, so the
 * states it adds all have a clip. An unreadable file, bad JSON or a root that is not an object
 * gives null; a bad state is only logged and dropped.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/serialize/Prefab.h"

namespace eng {

// The first match wins when names repeat. The pointer aims into `states`, so it holds only until
// that vector changes.
const AnimatorController::State* AnimatorController::Find(const std::string& stateName) const {
    for (const auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFromFile(const std::string& file) {
    auto text = Resources::ReadFile(file);
    if (!text) return nullptr;
    return FromJson(*text, file);
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& text, const std::string& file) {
    nlohmann::json j;
    if (!ParseJson(text, file, j)) return nullptr;
    if (!j.is_object()) {
        Log::Error("%s: an animator controller is a JSON object", file.c_str());
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    if (j.contains("defaultState") && j["defaultState"].is_string()) c->defaultState = j["defaultState"].get<std::string>();
    const auto& states = j.contains("states") ? j["states"] : nlohmann::json::array();
    if (!states.is_array()) Log::Error("%s: \"states\" should be an array", file.c_str());
    // A "states" value of the wrong type is treated like an empty list: the error is logged and
    // the controller still loads.
    for (size_t i = 0; states.is_array() && i < states.size(); i++) {
        const auto& s = states[i];
        if (!s.is_object() || !s.contains("clip") || !s["clip"].is_string()) {
            Log::Error("%s: state %zu needs \"clip\": \"<resource path>\"; skipped", file.c_str(), i);
            continue;
        }
        State state;
        state.clip = Resources::Load<AnimationClip>(s["clip"].get<std::string>());
        if (!state.clip) {
            Log::Error("%s: state %zu: clip '%s' is missing; skipped", file.c_str(), i, s["clip"].get<std::string>().c_str());
            continue;
        }
        state.name = s.contains("name") && s["name"].is_string() ? s["name"].get<std::string>() : state.clip->name;
        // A speed that is not a finite float leaves the default of 1, since it is later multiplied
        // into the clip time.
        if (s.contains("speed") && s["speed"].is_number() && std::isfinite(s["speed"].get<float>()))
            state.speed = s["speed"].get<float>();
        c->states.push_back(std::move(state));
    }
    // Checked after the loop, so a default whose state was skipped is reported too. The name is
    // kept all the same, as an Animator may still find it among its own clips.
    if (!c->defaultState.empty() && !c->Find(c->defaultState))
        Log::Error("%s: default state '%s' is not one of the states", file.c_str(), c->defaultState.c_str());
    return c;
}

}  // namespace eng
