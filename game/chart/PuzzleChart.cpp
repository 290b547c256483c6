/*
 * Reads a level's chart from JSON and answers questions about its steps. Load finds the file and
 * gives its text to Parse, which reads each step through ReadStep and gives up at the first fault,
 * so a chart comes back whole or as null. The queries then work on the steps in chart order and
 * look ids up by linear search. OrderProblems and GraphProblems collect faults as lines of text
 * instead; Parse does not call them, so a loaded chart can still have unknown needs or cycles.
 */
#include "game/chart/PuzzleChart.h"

#include <algorithm>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "game/data/JsonTools.h"

namespace game {

namespace {

using nlohmann::json;

// A missing key succeeds and adds nothing, which makes the list optional. On failure out may
// already hold the texts before the bad one; Parse then drops the whole step.
bool ReadStrings(const json& node, const char* key, std::vector<std::string>& out, std::string& why) {
    auto it = node.find(key);
    if (it == node.end()) return true;
    // The comma operator sets why first and then returns false; the other readers use the same
    // form.
    if (!it->is_array()) return why = std::string("\"") + key + "\" should be a list of texts", false;
    for (const json& v : *it) {
        if (!v.is_string()) return why = std::string("\"") + key + "\" should hold only texts", false;
        out.push_back(v.get<std::string>());
    }
    return true;
}

// Accepts JSON integers only: 4 passes, 4.0 and "4" do not. A refused value leaves out unchanged.
bool ReadInt(const json& v, int& out) {
    if (!v.is_number_integer()) return false;
    out = v.get<int>();
    return true;
}

bool ReadStep(const json& node, ChartStep& s, std::string& why) {
    if (!node.is_object()) return why = "should be an object", false;
    auto id = node.find("id");
    if (id == node.end() || !id->is_string() || id->get<std::string>().empty())
        return why = "has no \"id\" text", false;
    s.id = id->get<std::string>();
    // A title of another type is ignored and stays empty; it does not fail the step.
    if (auto t = node.find("title"); t != node.end() && t->is_string()) s.title = t->get<std::string>();
    auto done = node.find("done");
    if (done == node.end() || !done->is_object()) return why = "has no \"done\" object", false;
    // Counting first keeps the branches below from hiding a second key: an event together with a
    // prop counts 2, an empty object 0, and both are refused.
    int kinds = done->count("event") + done->count("prop") + done->count("finish");
    if (kinds != 1) return why = "\"done\" should hold exactly one of \"event\", \"prop\" and \"finish\"", false;
    if (auto e = done->find("event"); e != done->end()) {
        if (!e->is_string() || e->get<std::string>().empty())
            return why = "\"done\": \"event\" should be a name", false;
        s.done = ChartStep::Done::Event;
        s.event = e->get<std::string>();
        // ReadInt fills usingProp before the range test looks at it. An explicit 0 is refused,
        // since 0 is how a step says that it needs no prop.
        if (auto u = done->find("using"); u != done->end() && (!ReadInt(*u, s.usingProp) || s.usingProp <= 0))
            return why = "\"done\": \"using\" should be a prop id", false;
        if (auto k = done->find("keeps"); k != done->end()) {
            if (!k->is_boolean()) return why = "\"done\": \"keeps\" should be true or false", false;
            s.keepsProp = k->get<bool>();
        }
    } else if (auto p = done->find("prop"); p != done->end()) {
        if (!ReadInt(*p, s.prop) || s.prop <= 0) return why = "\"done\": \"prop\" should be a prop id", false;
        s.done = ChartStep::Done::Prop;
    } else {
        // Exactly one key is present and it is neither event nor prop, so finish exists and
        // operator[] adds nothing.
        if (!(*done)["finish"].is_boolean() || !(*done)["finish"].get<bool>())
            return why = "\"done\": \"finish\" should be true", false;
        s.done = ChartStep::Done::Finish;
    }
    if (!ReadStrings(node, "needs", s.needs, why) || !ReadStrings(node, "at", s.at, why)) return false;
    if (auto h = node.find("hints"); h != node.end()) {
        if (!h->is_array()) return why = "\"hints\" should be a list of hint ids", false;
        for (const json& v : *h) {
            int hint = 0;
            if (!ReadInt(v, hint)) return why = "\"hints\" should hold only hint ids", false;
            s.hints.push_back(hint);
        }
    }
    return true;
}

}  // namespace

std::string PuzzleChart::ResourcePath(int levelId) { return "Levels/level" + std::to_string(levelId) + ".chart"; }

std::shared_ptr<PuzzleChart> PuzzleChart::Load(int levelId) {
    const std::string path = ResourcePath(levelId);
    // Looked up first so that a level without a chart gives null silently, while a file that
    // exists but fails to load or parse is logged.
    auto file = eng::Resources::FindFile(path, eng::TextAsset::Extensions());
    if (!file) return nullptr;
    auto asset = eng::Resources::TryLoad<eng::TextAsset>(path);
    std::string why;
    auto chart = asset ? Parse(asset->text, *file, why) : nullptr;
    if (!chart) {
        eng::Log::Error("%s", (asset ? why : *file + ": cannot be read").c_str());
        return nullptr;
    }
    // A wrong number is only logged: the chart is still returned, with levelId as the file has it.
    if (chart->levelId != levelId)
        eng::Log::Error("%s: the chart says level %d but is the chart of level %d", file->c_str(), chart->levelId,
                        levelId);
    return chart;
}

std::shared_ptr<PuzzleChart> PuzzleChart::Parse(const std::string& text, const std::string& source, std::string& why) {
    json root;
    if (!JsonTools::Parse(text, source, root, &why)) return nullptr;
    if (!root.is_object()) return why = source + ": a chart is a JSON object", nullptr;
    auto chart = std::make_shared<PuzzleChart>();
    chart->source = source;
    auto level = root.find("level");
    if (level == root.end() || !ReadInt(*level, chart->levelId)) return why = source + ": no \"level\" number", nullptr;
    auto steps = root.find("steps");
    if (steps == root.end() || !steps->is_array() || steps->empty())
        return why = source + ": no \"steps\" list", nullptr;
    // Ids must be unique because steps refer to each other by id, and Find would reach only the
    // first of two.
    std::set<std::string> ids;
    for (size_t i = 0; i < steps->size(); i++) {
        ChartStep s;
        std::string reason;
        // Messages count steps from 1, so index 2 is reported as step 3.
        if (!ReadStep((*steps)[i], s, reason))
            return why = source + ": step " + std::to_string(i + 1) + ": " + reason, nullptr;
        if (!ids.insert(s.id).second) return why = source + ": step \"" + s.id + "\" is listed twice", nullptr;
        chart->steps.push_back(std::move(s));
    }
    return chart;
}

// The pointer goes into steps, so it is valid only while the chart lives and that vector is not
// changed.
const ChartStep* PuzzleChart::Find(const std::string& stepId) const {
    int i = IndexOf(stepId);
    return i < 0 ? nullptr : &steps[i];
}

int PuzzleChart::IndexOf(const std::string& stepId) const {
    for (size_t i = 0; i < steps.size(); i++)
        if (steps[i].id == stepId) return static_cast<int>(i);
    return -1;
}

// If several steps list the hint, the first in chart order is returned.
const ChartStep* PuzzleChart::StepOfHint(int hintId) const {
    for (const ChartStep& s : steps)
        if (std::count(s.hints.begin(), s.hints.end(), hintId)) return &s;
    return nullptr;
}

std::vector<const ChartStep*> PuzzleChart::OpenSteps(const std::set<std::string>& done) const {
    std::vector<const ChartStep*> out;
    for (const ChartStep& s : steps) {
        if (done.count(s.id)) continue;
        // True for an empty list, so a step without needs is open from the start. A need that is
        // missing from done keeps the step closed, even if it names no step.
        if (std::all_of(s.needs.begin(), s.needs.end(), [&](const std::string& n) { return done.count(n) > 0; }))
            out.push_back(&s);
    }
    return out;
}

std::vector<std::string> PuzzleChart::OrderProblems(const std::vector<std::string>& order, bool complete) const {
    std::vector<std::string> out;
    std::set<std::string> done;
    for (const std::string& id : order) {
        const ChartStep* s = Find(id);
        if (!s) {
            out.push_back("step \"" + id + "\" is not in the chart");
            continue;
        }
        if (done.count(id)) {
            out.push_back("step \"" + id + "\" is done twice");
            continue;
        }
        for (const std::string& n : s->needs)
            if (!done.count(n)) out.push_back("step \"" + id + "\" is done before \"" + n + "\", which it needs");
        // Added even when needs were missing, so one early step does not make later ones look
        // early too. If b needs a and c needs b, the order b, c, a gives a single line, for b.
        done.insert(id);
    }
    if (complete)
        for (const ChartStep& s : steps)
            if (!done.count(s.id)) out.push_back("step \"" + s.id + "\" is never done");
    return out;
}

// Works in passes over the same needs: unknown names, cycles, reachability, then the finish.
// Unknown needs are skipped in the walks, so each pass copes with a chart that failed an earlier
// one.
std::vector<std::string> PuzzleChart::GraphProblems() const {
    std::vector<std::string> out;
    for (const ChartStep& s : steps)
        for (const std::string& n : s.needs)
            if (!Find(n)) out.push_back("step \"" + s.id + "\" needs \"" + n + "\", which is no step of the chart");
    // Cycles: a depth-first walk along the needs; a step met again on the walk's own path.
    std::map<std::string, int> mark;  // 1 on the path, 2 finished
    std::set<std::string> inCycle;
    std::function<void(const ChartStep&, std::vector<std::string>&)> walk = [&](const ChartStep& s,
                                                                                std::vector<std::string>& path) {
        mark[s.id] = 1;
        path.push_back(s.id);
        for (const std::string& n : s.needs) {
            const ChartStep* next = Find(n);
            if (!next) continue;
            // The need is on the current path, so the path from it to here is the loop. If a needs
            // b and b needs a, the walk from a holds a, b and reports a -> b -> a.
            if (mark[n] == 1) {
                auto from = std::find(path.begin(), path.end(), n);
                std::string loop;
                for (auto it = from; it != path.end(); ++it) loop += *it + " -> ";
                // Keyed by the step the walk came back to, so several loops closing on that step
                // give one line.
                if (inCycle.insert(n).second) out.push_back("steps wait for each other: " + loop + n);
            } else if (mark[n] == 0) {
                walk(*next, path);
            }
        }
        path.pop_back();
        // Finished steps are not walked again, and a need shared by two steps is not mistaken for
        // a loop.
        mark[s.id] = 2;
    };
    // Each unvisited step starts a walk of its own, since a cycle may have no link to the first
    // step.
    for (const ChartStep& s : steps)
        if (mark[s.id] == 0) {
            std::vector<std::string> path;
            walk(s, path);
        }
    // Reachable: every need of the step is reachable in turn (a step in or behind a cycle is not).
    std::map<std::string, int> reach;  // 0 unknown, 1 computing, 2 yes, 3 no
    std::function<bool(const ChartStep&)> reachable = [&](const ChartStep& s) -> bool {
        // The reference survives the recursion below, because a std::map does not move its
        // elements when others are added.
        int& r = reach[s.id];
        if (r == 2 || r == 3) return r == 2;
        // Meeting a step that is still being computed means it waits on itself. Answering no also
        // ends the recursion.
        if (r == 1) return false;
        r = 1;
        bool ok = true;
        for (const std::string& n : s.needs) {
            const ChartStep* next = Find(n);
            if (!next || !reachable(*next)) ok = false;
        }
        reach[s.id] = ok ? 2 : 3;
        return ok;
    };
    for (const ChartStep& s : steps)
        if (!reachable(s))
            out.push_back("step \"" + s.id + "\" can never be reached (it waits on a cycle or a missing step)");
    int finishes = 0;
    for (const ChartStep& s : steps) finishes += s.done == ChartStep::Done::Finish;
    // The checks after this need a single finish to start from, so they are left out when there is
    // none or more than one.
    if (finishes != 1) {
        out.push_back("the chart has " + std::to_string(finishes) + " finish steps, not one");
        return out;
    }
    // One finish was counted, so steps is not empty and back() is valid.
    const ChartStep& last = steps.back();
    if (last.done != ChartStep::Done::Finish) {
        out.push_back("the last step \"" + last.id + "\" is not the level's finish (\"done\": {\"finish\": true})");
        return out;
    }
    // Every step leads to the finish: it is needed by it, directly or through other steps.
    std::set<std::string> behind;
    std::function<void(const ChartStep&)> back = [&](const ChartStep& s) {
        // Only a first insert goes deeper, so the walk ends even when the needs form a cycle.
        for (const std::string& n : s.needs)
            if (const ChartStep* next = Find(n); next && behind.insert(n).second) back(*next);
    };
    back(last);
    for (const ChartStep& s : steps)
        if (&s != &last && !behind.count(s.id))
            out.push_back("step \"" + s.id + "\" does not lead to the finish (no later step needs it)");
    return out;
}

}  // namespace game
