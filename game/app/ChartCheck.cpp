/*
 * Holds a puzzle chart against the level it describes, while that level is running. The first
 * Check finds and parses the chart file and passes it to the second, which tests each step against
 * the level's name rules, its objects, and the prop, hint and language tables, then compares the
 * whole hint series. A missing or unreadable chart ends the check at once; later faults are
 * gathered, so one run shows them together. The level's scene must be the active one, because the
 * props it gives are partly read from there.
 */
#include "game/app/ChartCheck.h"

#include <algorithm>
#include <set>

#include "engine/asset/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/chart/PuzzleChart.h"
#include "game/data/CompositeData.h"
#include "game/data/CompositeDataManager.h"
#include "game/data/GamePropData.h"
#include "game/data/GamePropDatamanager.h"
#include "game/data/HintData.h"
#include "game/data/HintDataManager.h"
#include "game/data/IdListText.h"
#include "game/data/JsonTools.h"
#include "game/data/LanguageData.h"
#include "game/data/LanguageManager.h"
#include "game/data/LanguageType.h"
#include "game/data/LevelData.h"
#include "game/level/LevelBaseControl.h"

namespace game {

namespace {

// Searches depth first and counts t itself as a match. The name must be equal, case included; a
// null t gives false.
bool HasObjectNamed(eng::Transform* t, const std::string& name) {
    if (!t) return false;
    if (t->gameObject->name == name) return true;
    for (int i = 0; i < t->childCount(); i++)
        if (HasObjectNamed(t->GetChild(i), name)) return true;
    return false;
}

// The props a level can hand out: placed in its scene, placed in it by the prop looks, or
// made by a combination of props it has.
std::set<int> PropsTheLevelGives(const LevelData& row) {
    // A set, because the same id can come from more than one of these sources.
    std::set<int> out;
    for (const auto& [id, paths] : ContentCheck::PropsInScene()) out.insert(id);
    for (int id : ContentCheck::PropsOfLevel(row.levelNum)) out.insert(id);
    if (CompositeDataManager* recipes = CompositeDataManager::Instance())
        for (const auto& r : recipes->allCompositeDataList)
            if (r) out.insert(r->compositeData);
    return out;
}

}  // namespace

// When no file is found it still answers a name, the resource path with ".json", so the message
// about a missing chart can say which file is wanted.
std::string ChartCheck::ChartFile(int levelId) {
    const std::string path = PuzzleChart::ResourcePath(levelId);
    auto file = eng::Resources::FindFile(path, eng::TextAsset::Extensions());
    return file ? *file : path + ".json";
}

std::vector<ContentError> ChartCheck::Check(const LevelBaseControl& level, const LevelData& row) {
    const std::string file = ChartFile(row.id);
    const std::string where = "level " + std::to_string(row.levelNum);
    // FindFile is asked first, so TryLoad is called just for a chart that exists. A file that is
    // found but does not load ends in the same message as a missing one.
    auto asset = eng::Resources::FindFile(PuzzleChart::ResourcePath(row.id), eng::TextAsset::Extensions())
                     ? eng::Resources::TryLoad<eng::TextAsset>(PuzzleChart::ResourcePath(row.id))
                     : nullptr;
    if (!asset) return {{file, file + ": " + where + ": the level has no puzzle chart"}};
    std::string why;
    auto chart = PuzzleChart::Parse(asset->text, file, why);
    // Parse was given the file name, so its reason is used as the whole message, with just the
    // level added behind it.
    if (!chart) return {{file, why + " (" + where + ")"}};
    return Check(*chart, level, row);
}

std::vector<ContentError> ChartCheck::Check(const PuzzleChart& chart, const LevelBaseControl& level,
                                            const LevelData& row) {
    std::vector<ContentError> out;
    // A chart that was not read from a file may have an empty source; the name its file would have
    // is then used.
    const std::string file = chart.source.empty() ? ChartFile(row.id) : chart.source;
    const std::string levelName = "level " + std::to_string(row.levelNum);
    auto line = [&](const std::string& step, const std::string& reason) {
        std::string where = levelName + (step.empty() ? "" : " step \"" + step + "\"");
        out.push_back({file, file + ": " + where + ": " + reason});
    };
    if (chart.levelId != row.id)
        line("", "the chart says level " + std::to_string(chart.levelId) + " but is the chart of level id " +
                     std::to_string(row.id));
    for (const std::string& p : chart.GraphProblems()) line("", p);

    // The managers may be null. Lookups then count as misses, so the props, hints or texts are
    // reported as absent instead of the check crashing.
    GamePropDatamanager* props = GamePropDatamanager::Instance();
    HintDataManager* hints = HintDataManager::Instance();
    LanguageManager* languages = LanguageManager::Instance();
    const std::set<int> given = PropsTheLevelGives(row);
    const std::string script = level.ContractName();
    // Gives at most one fault per prop: an id that is not in the table returns early, because the
    // second message needs the prop's spriteName and would say little more.
    auto checkProp = [&](const ChartStep& s, int id, const char* what) {
        auto data = props ? props->GetDataById(id) : nullptr;
        if (!data)
            return line(s.id, std::string(what) + " prop " + std::to_string(id) + ", which is not in the prop table");
        if (!given.count(id))
            line(s.id, std::string(what) + " prop " + std::to_string(id) + " (" + data->spriteName +
                           "), which the level never gives");
    };
    for (const ChartStep& s : chart.steps) {
        switch (s.done) {
            case ChartStep::Done::Event:
                if (!level.FindNameRule(s.event))
                    line(s.id, "names the event \"" + s.event + "\", which " + script + " does not handle");
                // A usingProp of 0 means that the event needs no prop.
                if (s.usingProp) checkProp(s, s.usingProp, "uses");
                break;
            case ChartStep::Done::Prop: checkProp(s, s.prop, "waits for"); break;
            case ChartStep::Done::Finish: break;
        }
        // The search starts at the level's own object, so a name that exists elsewhere in the
        // scene does not count.
        for (const std::string& name : s.at)
            if (!HasObjectNamed(level.transform, name))
                line(s.id, "points at \"" + name + "\", which is no object of the level's scene");
        // A wrong number is reported, yet the hints that are there are still checked below.
        if (s.hints.size() != 2)
            line(s.id, "has " + std::to_string(s.hints.size()) + " hints, not a nudge and an answer");
        for (int id : s.hints) {
            auto hint = hints ? hints->GetDataById(id) : nullptr;
            if (!hint) {
                line(s.id, "names hint " + std::to_string(id) + ", which is not in the hint table");
                continue;
            }
            if (hint->levelId != row.id)
                line(s.id, "names hint " + std::to_string(id) + ", which belongs to level id " +
                               std::to_string(hint->levelId));
            // The ids a hint replaces must be gone from the table, or their flags would open it
            // along with a hint of today.
            std::vector<int> earlier;
            std::string bad;
            if (!IdListText::Parse(hint->unlockedBy, earlier, &bad))
                line(s.id, "hint " + std::to_string(id) + ": unlockedBy \"" + hint->unlockedBy + "\": " + bad);
            // hints cannot be null here: without the table, hint was null and the loop went on to
            // the next id.
            for (int old : earlier)
                if (hints->GetDataById(old))
                    line(s.id, "hint " + std::to_string(id) + " is unlocked by hint " + std::to_string(old) +
                                   ", which is still in the hint table");
            const std::string key = LanguageManager::HINT_DESC_LANGUAGE + std::to_string(id);
            auto text = languages ? languages->GetLanguageDataByKey(key) : nullptr;
            if (!text) {
                line(s.id, "hint " + std::to_string(id) + " has no text (no language key \"" + key + "\")");
                continue;
            }
            // The values 1 to 6 are the six languages; a hint lacking two of them gives two lines.
            for (int k = 1; k <= 6; k++) {
                auto type = static_cast<LanguageType>(k);
                const std::string* t = text->TextOf(type);
                if (!t || t->empty())
                    line(s.id, "hint " + std::to_string(id) + " has no " + LanguageTypeName(type) + " text");
            }
        }
    }
    // The hint series is the chart's, in its order.
    if (hints) {
        // Compared as sequences, so order, length and repeats all count. With 11 12 13 14 in the
        // table and 11 13 12 14 in the chart, the ids are the same but the check fails.
        // GetHintDataByLevel sets the order on the table's side.
        std::vector<int> series, charted;
        for (const auto& h : hints->GetHintDataByLevel(row.id)) series.push_back(h->id);
        for (const ChartStep& s : chart.steps) charted.insert(charted.end(), s.hints.begin(), s.hints.end());
        if (series != charted) {
            auto text = [](const std::vector<int>& ids) {
                std::string t;
                for (int id : ids) t += (t.empty() ? "" : " ") + std::to_string(id);
                return t;
            };
            line("", "the hint table lists the level's hints as " + text(series) + ", the chart as " + text(charted) +
                         " (one nudge and one answer per step, in chart order)");
        }
    }
    return out;
}

}  // namespace game
