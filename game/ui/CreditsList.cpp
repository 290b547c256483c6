/*
 * Turns two JSON texts into a list of licence groups. Build walks the manifest's models first and
 * the separate list second, and passes each work through GroupOf, which finds or adds its group,
 * and AddWork, which drops repeats. Load only fetches the two texts; a missing one becomes an
 * empty string and contributes nothing.
 */
#include "game/ui/CreditsList.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"

namespace game {

namespace {
using nlohmann::json;

// A missing field, a value that is not a string and a parent that is not an object all give an
// empty string, so callers need only test for that.
std::string Str(const json& obj, const char* field) {
    if (!obj.is_object()) return {};
    auto it = obj.find(field);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Exceptions are switched off: bad text comes back as a discarded value, which is neither object
// nor array, so Build skips it. Empty text gives null without a log line.
json Parse(const std::string& text, const char* what) {
    if (text.empty()) return json();
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) eng::Log::Error("credits: %s is not valid JSON; its credits are left out", what);
    return j;
}

// The returned reference points into the vector and lasts only until the next group is added, so
// use it at once. The first non-empty URL given for a licence is the one kept.
CreditGroup& GroupOf(std::vector<CreditGroup>& groups, const std::string& licence, const std::string& url) {
    for (auto& g : groups)
        if (g.licence == licence) {
            if (g.licenceUrl.empty()) g.licenceUrl = url;
            return g;
        }
    groups.push_back({.licence = licence, .licenceUrl = url, .notices = {}, .works = {}});
    return groups.back();
}

void AddWork(CreditGroup& g, CreditWork w, const std::string& notice) {
    // Filled in before the comparison, so that two unsigned works with the same title count as
    // one.
    if (w.author.empty()) w.author = "anonymous";
    if (std::find(g.works.begin(), g.works.end(), w) == g.works.end()) g.works.push_back(std::move(w));
    if (!notice.empty() && std::find(g.notices.begin(), g.notices.end(), notice) == g.notices.end())
        g.notices.push_back(notice);
}
}  // namespace

std::vector<CreditGroup> CreditsList::Build(const std::string& manifestJson, const std::string& ownJson) {
    std::vector<CreditGroup> groups;
    json manifest = Parse(manifestJson, "the furniture manifest");
    if (manifest.is_object() && manifest.contains("models") && manifest["models"].is_array()) {
        const json archives = manifest.value("archives", json::object());
        for (const json& m : manifest["models"]) {
            if (!m.is_object()) continue;
            std::string archive = Str(m, "archive");
            // Indexing a const json object requires the key to exist, hence the contains check. An
            // unknown archive yields an empty object, whose fields all read as empty.
            json credit = archives.is_object() && archives.contains(archive) ? archives[archive] : json::object();
            // The archive names the licence in words; a model of an unknown archive keeps its code.
            std::string licence = Str(credit, "licenceName");
            if (licence.empty()) licence = Str(m, "licence");
            if (licence.empty()) {
                eng::Log::Error("credits: model \"%s\" names no licence; it is left out", Str(m, "name").c_str());
                continue;
            }
            AddWork(GroupOf(groups, licence, Str(credit, "licenceUrl")), {Str(m, "title"), Str(m, "creator")},
                    Str(credit, "credit"));
        }
    }
    json own = Parse(ownJson, "Credits/own");
    if (own.is_array())
        for (const json& w : own) {
            // This also passes over entries that are not objects.
            if (Str(w, "licence").empty()) continue;
            AddWork(GroupOf(groups, Str(w, "licence"), Str(w, "licenceUrl")), {Str(w, "title"), Str(w, "author")},
                    Str(w, "notice"));
        }
    return groups;
}

std::vector<CreditGroup> CreditsList::Load() {
    auto manifest = eng::Resources::TryLoad<eng::TextAsset>("Models/manifest");
    auto own = eng::Resources::TryLoad<eng::TextAsset>("Credits/own");
    if (!manifest) eng::Log::Error("credits: Models/manifest is missing; the furniture is not credited");
    return Build(manifest ? manifest->text : std::string(), own ? own->text : std::string());
}

}  // namespace game
