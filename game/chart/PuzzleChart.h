#pragma once
// PuzzleChart: the steps of a level, as data beside the level ("Levels/level<id>.chart", a JSON
// object). Each step says what shows it done, which steps it needs first and which hints tell
// it (a nudge, then the answer):
//
//   {"level": 1, "steps": [
//     {"id": "pliers", "title": "Put the pliers together", "done": {"prop": 4},
//      "needs": ["half_yard", "half_car"], "hints": [105, 106], "at": ["pliers_half_right_props"]},
//     {"id": "chain", "done": {"event": "Iron chain_props", "using": 4}, "needs": ["pliers"], ...},
//     {"id": "out", "done": {"finish": true}, "needs": ["door"], ...}]}
//
// "done" is one of: {"event": NAME} a name the level script handles arrived and the script did
// not refuse it (answered true; with "using": P,
// only while prop P was selected, and only when that used P up, unless "keeps": true); {"prop": P}
// prop P was obtained; {"finish": true} the level was finished. "at" names the scene objects a
// player works on for the step (the play cues point there); without it, a prop step points at
// the objects that give the prop and an event step at the object of that name.
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace game {

struct ChartStep {
    enum class Done { Event, Prop, Finish };
    std::string id;
    std::string title;  // for the chart's picture (English, for level designers)
    Done done = Done::Event;
    std::string event;       // Done::Event
    int usingProp = 0;       // Done::Event: 0, or the prop that must be selected
    bool keepsProp = false;  // the event leaves usingProp in the inventory
    int prop = 0;            // Done::Prop
    std::vector<std::string> needs;
    std::vector<int> hints;       // hint ids: the nudge, then the answer
    std::vector<std::string> at;  // scene object names the step is worked on
};

struct PuzzleChart {
    int levelId = 0;
    std::string source;            // the file it came from, for messages
    std::vector<ChartStep> steps;  // in chart order: the order the hints are listed in

    // The resource path of a level's chart ("Levels/level7.chart").
    static std::string ResourcePath(int levelId);
    // Null when the level has no chart (not an error here; the content check says so).
    // A chart that does not parse is logged with its file and answered as null.
    static std::shared_ptr<PuzzleChart> Load(int levelId);
    // Parses a chart; null with `why` set ("file: step 3: ...") on a fault of the format.
    static std::shared_ptr<PuzzleChart> Parse(const std::string& text, const std::string& source, std::string& why);

    const ChartStep* Find(const std::string& stepId) const;
    int IndexOf(const std::string& stepId) const;  // -1 when there is no such step
    // The step a hint belongs to, or null.
    const ChartStep* StepOfHint(int hintId) const;
    // Steps not done whose needs are all done, in chart order.
    std::vector<const ChartStep*> OpenSteps(const std::set<std::string>& done) const;

    // What is wrong with an order of completed steps, one line each: a step done before a
    // step it needs, a step done twice, an unknown step, and (with `complete`) steps never done.
    std::vector<std::string> OrderProblems(const std::vector<std::string>& order, bool complete) const;
    // Faults of the graph alone: needs naming no step, cycles, steps that cannot lead to the
    // finish, not exactly one finish step, the finish not last. One line each.
    std::vector<std::string> GraphProblems() const;
};

}  // namespace game
