/*
 * Turns the JSON sound table into entries and per-object overrides, and answers lookups from them
 * by name. Get loads the text and passes it to Parse, which fills a map for lookup, a list in file
 * order and the overrides, or empties all three at the first fault it reports. Lookups do not
 * fail: Find falls back to a plain entry and Resolve to the sound asked for.
 */
#include "game/audio/SoundTable.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"

namespace game {

namespace {

// Matches the exact lower-case text and leaves out untouched when nothing fits. A new kind needs a
// row here and a case in SoundKindName.
bool KindFrom(const std::string& text, SoundKind& out) {
    static const std::pair<const char*, SoundKind> names[] = {{"ui", SoundKind::Ui},
                                                              {"self", SoundKind::Self},
                                                              {"room", SoundKind::Room},
                                                              {"ambience", SoundKind::Ambience},
                                                              {"music", SoundKind::Music}};
    for (auto& [name, kind] : names)
        if (text == name) {
            out = kind;
            return true;
        }
    return false;
}

}  // namespace

const char* SoundKindName(SoundKind kind) {
    switch (kind) {
        case SoundKind::Ui: return "ui";
        case SoundKind::Self: return "self";
        case SoundKind::Room: return "room";
        case SoundKind::Ambience: return "ambience";
        case SoundKind::Music: return "music";
    }
    // Reached only for a value that is none of the enumerators.
    return "ui";
}

const SoundTable& SoundTable::Get() {
    // Read again when the resource roots change (tests swap them; the game never does).
    static SoundTable table;
    static std::vector<std::string> readWith;
    static bool read = false;
    if (read && readWith == eng::Resources::Roots()) return table;
    // Set before loading, so a missing or broken table is logged once for these roots and not on
    // each call.
    read = true;
    readWith = eng::Resources::Roots();
    // Parse adds to what is there, so a re-read has to start empty. References into the old
    // entries end here.
    table = SoundTable();
    auto asset = eng::Resources::TryLoad<eng::TextAsset>(PATH);
    std::string error;
    if (!asset)
        eng::Log::Error("sound table %s is missing; every sound plays flat, one take, no variation", PATH);
    else if (!table.Parse(asset->text, &error))
        eng::Log::Error("sound table %s: %s; every sound plays flat, one take, no variation", PATH, error.c_str());
    return table;
}

bool SoundTable::Parse(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        entries_.clear();
        ordered_.clear();
        overrides_.clear();
        return false;
    };
    // With exceptions off, broken text comes back as a discarded value, tested on the next line.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    const nlohmann::json& sounds = doc.value("sounds", nlohmann::json::array());
    if (!sounds.is_array()) return fail("\"sounds\" is not an array");
    for (const nlohmann::json& s : sounds) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail("a sound without a \"name\"");
        SoundEntry e;
        e.name = s["name"].get<std::string>();
        std::string kind = s.value("kind", std::string("ui"));
        if (!KindFrom(kind, e.kind)) return fail(e.name + ": unknown kind \"" + kind + "\"");
        // A missing key and a value that is not a number both give the fallback.
        auto number = [&](const char* key, float fallback) {
            const auto it = s.find(key);
            return it != s.end() && it->is_number() ? it->get<float>() : fallback;
        };
        // Fractions are cut and the result is at least 1: 2.9 gives 2 takes, 0 gives 1.
        e.takes = std::max(1, static_cast<int>(number("takes", 1)));
        e.pitch = std::clamp(number("pitch", 0), 0.0f, 0.5f);
        e.gainDb = std::clamp(number("gain", 0), 0.0f, 12.0f);
        e.volume = std::clamp(number("volume", 1), 0.0f, 1.0f);
        e.minDistance = std::max(0.05f, number("minDistance", e.minDistance));
        // Never below minDistance: a minDistance of 40 with no maxDistance gives 40, not the
        // default 30.
        e.maxDistance = std::max(e.minDistance, number("maxDistance", e.maxDistance));
        if (entries_.count(e.name)) return fail(e.name + " is listed twice");
        entries_[e.name] = e;
        ordered_.push_back(e);
    }
    // Read after the sounds, because each override's play is checked against entries_.
    const nlohmann::json& objects = doc.value("objects", nlohmann::json::array());
    if (!objects.is_array()) return fail("\"objects\" is not an array");
    for (const nlohmann::json& o : objects) {
        if (!o.is_object()) return fail("an entry of \"objects\" is not an object");
        SoundOverride ov;
        ov.sound = o.value("sound", std::string());
        ov.play = o.value("play", std::string());
        ov.level = o.value("level", std::string());
        if (o.contains("objects") && o["objects"].is_array())
            for (const auto& n : o["objects"])
                if (n.is_string()) ov.objects.push_back(n.get<std::string>());
        if (ov.sound.empty() || ov.play.empty() || ov.objects.empty())
            return fail("an entry of \"objects\" needs \"sound\", \"play\" and \"objects\"");
        if (!entries_.count(ov.play)) return fail("\"objects\" plays " + ov.play + ", which the table does not list");
        overrides_.push_back(std::move(ov));
    }
    return true;
}

const SoundEntry& SoundTable::Find(const std::string& name) const {
    if (auto it = entries_.find(name); it != entries_.end()) return it->second;
    // Static, so the returned reference stays valid; its name is empty, not the name asked for.
    static const SoundEntry plain;
    return plain;
}

// The path is the outer loop, so the nearest object wins whatever the order in the file: for lid
// inside box, an override for lid beats one for box listed earlier. For the same object the first
// fitting override wins, with or without a level. The result refers to the table or to the sound
// argument itself, so a temporary passed as sound must outlive its use.
const std::string& SoundTable::Resolve(const std::string& sound, const std::vector<std::string>& objectPath,
                                       const std::string& level) const {
    for (const std::string& name : objectPath)
        for (const SoundOverride& ov : overrides_) {
            if (ov.sound != sound || (!ov.level.empty() && ov.level != level)) continue;
            for (const std::string& n : ov.objects)
                if (n == name) return ov.play;
        }
    return sound;
}

std::vector<std::string> SoundTable::TakeNames(const std::string& name) const {
    std::vector<std::string> names{name};
    // The first take has no number: 3 takes of step give step, step_2 and step_3. An unlisted name
    // gives just itself.
    for (int k = 1; k < Find(name).takes; ++k) names.push_back(name + "_" + std::to_string(k + 1));
    return names;
}

}  // namespace game
