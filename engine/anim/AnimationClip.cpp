/*
 * Turns the JSON text of a clip into curves of keys and samples those curves at a given time.
 * LoadFromFile reads the text and hands it to FromJson, which checks each curve by itself and
 * drops a bad one with a logged message instead of failing the clip. Sampling relies on what
 * loading leaves behind: at least one key in a curve, keys in time order, and rotations already
 * converted from Euler degrees.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/serialize/Prefab.h"
#include "engine/tween/QuatPath.h"

namespace eng {

namespace {

// Index of the last key at or before `time` (0 when before the first).
size_t KeyBefore(const std::vector<AnimationClip::Key>& keys, float time) {
    // Finds the first key later than `time`; the one before it is the answer. With keys at 0, 1,
    // 1, 2 and time 1 that gives index 2, the later of the two equal keys.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationClip::Key& k) { return t < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin() - 1);
}

// How far `time` lies from a to b: keys at 1 and 3 with time 1.5 give 0.25. Two keys at the same
// time give 1, which avoids a division by zero.
float Fraction(const AnimationClip::Key& a, const AnimationClip::Key& b, float time) {
    float span = b.time - a.time;
    return span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
}

bool ReadProperty(const std::string& s, AnimationClip::Curve& curve) {
    auto& p = curve.property;
    // The prefix is nine characters long, so a bare "material." without a name is refused.
    if (s.rfind("material.", 0) == 0 && s.size() > 9) {
        p = AnimationClip::Property::MaterialFloat;
        curve.materialProperty = s.substr(9);
    } else if (s == "position" || s == "localPosition") p = AnimationClip::Property::Position;
    else if (s == "rotation" || s == "localRotation" || s == "localEulerAngles") p = AnimationClip::Property::Rotation;
    else if (s == "scale" || s == "localScale") p = AnimationClip::Property::Scale;
    else return false;
    return true;
}

}  // namespace

Vec3 AnimationClip::Curve::SampleVec(float time) const {
    size_t i = KeyBefore(keys, time);
    // Covers both ends: past the last key there is no next one to blend with, and before the first
    // KeyBefore gives 0, so the first value holds.
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, Fraction(keys[i], keys[i + 1], time));
}

Quat AnimationClip::Curve::SampleRotation(float time) const {
    size_t i = KeyBefore(keys, time);
    if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].rotation;
    const Quat& a = keys[i].rotation;
    // The end is picked for the shorter way round, so keys at 0 and 270 degrees about one axis
    // turn 90 degrees backwards.
    return SlerpUnclamped(a, ShorterEnd(a, keys[i + 1].rotation), Fraction(keys[i], keys[i + 1], time));
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFromFile(const std::string& file) {
    auto text = Resources::ReadFile(file);
    if (!text) return nullptr;
    // "Animations/door_open.anim" gives the name "door_open"; the full path serves only for
    // messages.
    return FromJson(*text, std::filesystem::path(file).stem().string(), file);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const std::string& text, const std::string& name,
                                                       const std::string& file) {
    nlohmann::json j;
    if (!ParseJson(text, file, j)) return nullptr;
    if (!j.is_object()) {
        Log::Error("%s: an animation clip is a JSON object", file.c_str());
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (j.contains("loop")) {
        if (j["loop"].is_boolean()) clip->loop = j["loop"].get<bool>();
        else Log::Error("%s: \"loop\" should be true or false", file.c_str());
    }
    float lastKey = 0;
    // A clip without "curves" gets an empty array and loads without an error.
    const auto& curves = j.contains("curves") ? j["curves"] : nlohmann::json::array();
    if (!curves.is_array()) Log::Error("%s: \"curves\" should be an array", file.c_str());
    // The type is tested again here because size() of a JSON number or object is not zero either.
    for (size_t ci = 0; curves.is_array() && ci < curves.size(); ci++) {
        const auto& c = curves[ci];
        // Only logs; each caller must still leave the curve itself with continue.
        auto bad = [&](const char* why) { Log::Error("%s: curve %zu %s; skipped", file.c_str(), ci, why); };
        if (!c.is_object()) {
            bad("is not an object");
            continue;
        }
        Curve curve;
        // Checked first because value() throws when the key is there with another type.
        if (c.contains("path") && !c["path"].is_string()) {
            bad("has a \"path\" that is not a text");
            continue;
        }
        curve.path = c.value("path", std::string());
        if (!c.contains("property") || !c["property"].is_string() ||
            !ReadProperty(c["property"].get<std::string>(), curve)) {
            bad("needs \"property\": \"position\", \"rotation\", \"scale\" or \"material.<name>\"");
            continue;
        }
        const bool scalar = curve.property == Property::MaterialFloat;
        if (c.contains("slot")) {
            if (!scalar || !c["slot"].is_number_integer() || c["slot"].get<int>() < 0) {
                bad("has a \"slot\" that is not a material index >= 0 of a material curve");
                continue;
            }
            curve.materialSlot = c["slot"].get<int>();
        }
        if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty()) {
            bad(scalar ? "needs \"keys\": [[time, value], ...]" : "needs \"keys\": [[time, x, y, z], ...]");
            continue;
        }
        bool ok = true;
        const size_t width = scalar ? 2 : 4;
        for (const auto& k : c["keys"]) {
            if (!k.is_array() || k.size() != width || !std::all_of(k.begin(), k.end(), [](auto& v) { return v.is_number(); })) {
                // One bad key rejects the whole curve. The break leaves only the key loop, so `ok`
                // carries the result to the check below.
                ok = false;
                break;
            }
            Key key;
            key.time = k[0].get<float>();
            key.value = scalar ? Vec3(k[1].get<float>(), 0, 0) : Vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
            // A legal JSON number such as 1e39 is too large for a float and becomes infinite,
            // which would upset the ordering and the length.
            if (!std::isfinite(key.time) || key.time < 0) {
                ok = false;
                break;
            }
            // Worked out for every kind of curve, though only SampleRotation reads it, so that
            // sampling needs no Euler conversion.
            key.rotation = math::Euler(key.value);
            curve.keys.push_back(key);
        }
        if (!ok) {
            bad(scalar ? "has a key that is not [time >= 0, value]" : "has a key that is not [time >= 0, x, y, z]");
            continue;
        }
        // Stable, so keys with equal times keep their file order and can make a jump: [0, 0], [1,
        // 5], [1, 0] climbs towards 5 and is 0 from time 1.
        std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
        // Must come before the move below, which empties the curve. Skipped curves never get here
        // and do not lengthen the clip.
        lastKey = std::max(lastKey, curve.keys.back().time);
        clip->curves.push_back(std::move(curve));
    }
    clip->length = lastKey;
    if (j.contains("length")) {
        if (j["length"].is_number() && std::isfinite(j["length"].get<float>()) && j["length"].get<float>() >= 0)
            clip->length = j["length"].get<float>();
        else
            Log::Error("%s: \"length\" should be a number of seconds >= 0; using the last key's time", file.c_str());
    }
    return clip;
}

}  // namespace eng
