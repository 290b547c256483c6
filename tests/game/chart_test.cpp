// Puzzle charts: the format's strictness, the graph faults the content check reports, the order
// check the replays are held to, and what counts as a step done while playing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/chart/ChartProgress.h"
#include "game/chart/PuzzleChart.h"

using game::ChartProgress;
using game::PuzzleChart;

namespace {

// A chart from its steps' JSON, one object per step.
std::shared_ptr<PuzzleChart> Chart(const std::string& steps, std::string* why = nullptr) {
    // Parse answers null for a refused chart and puts the reason in its last argument. A caller
    // that passes `why` may be expecting a refusal and judges the result itself; without it a null
    // chart counts as a test failure, printed with the parser's reason, and null is still
    // returned.
    std::string reason;
    auto chart = PuzzleChart::Parse("{\"level\": 3, \"steps\": [" + steps + "]}", "test.chart.json", reason);
    if (why) *why = reason;
    else EXPECT_NE(chart, nullptr) << reason;
    return chart;
}

// A diamond-like chart: "a" and "b" are open from the start, "c" waits for both and "out" waits
// for "c". Prop 5 serves twice, as what completes "a" and as what the door of "c" must use up. The
// hints run in pairs from 1 to 8, so hint 6 belongs to "c" and 99 to no step.
const char* SMALL =
    R"({"id": "a", "done": {"prop": 5}, "hints": [1, 2]},
       {"id": "b", "done": {"event": "lock_UnLock"}, "hints": [3, 4]},
       {"id": "c", "done": {"event": "door", "using": 5}, "needs": ["a", "b"], "hints": [5, 6]},
       {"id": "out", "done": {"finish": true}, "needs": ["c"], "hints": [7, 8]})";

// A substring match, so the expected text may be a fragment of a longer problem line, and other
// problems in the list do no harm.
bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST(PuzzleChartTest, AStepWithoutAnIdOrASoundDoneIsRefusedWithItsNumber) {
    struct Case {
        const char* steps;
        const char* says;
    };
    // Every case but the duplicate has a single step with one fault, so the expected fragment can
    // only come from that fault. The duplicate needs two steps, each sound by itself.
    const Case cases[] = {
        {R"({"done": {"prop": 5}})", "step 1: has no \"id\""},
        {R"({"id": "a"})", "step 1: has no \"done\""},
        {R"({"id": "a", "done": {"prop": 5, "event": "x"}})", "exactly one of"},
        {R"({"id": "a", "done": {"prop": "five"}})", "should be a prop id"},
        {R"({"id": "a", "done": {"event": "x", "using": -2}})", "\"using\" should be a prop id"},
        {R"({"id": "a", "done": {"finish": false}})", "\"finish\" should be true"},
        {R"({"id": "a", "done": {"prop": 5}}, {"id": "a", "done": {"prop": 6}})", "\"a\" is listed twice"},
        {R"({"id": "a", "done": {"prop": 5}, "needs": "b"})", "\"needs\" should be a list"},
        {R"({"id": "a", "done": {"prop": 5}, "hints": ["101"]})", "\"hints\" should hold only hint ids"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Chart(c.steps, &why), nullptr) << c.steps;
        // The reason has to carry the name handed to Parse as well as the fault, so that a refusal
        // can be traced to its chart.
        EXPECT_NE(why.find("test.chart.json"), std::string::npos) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.steps << " -> " << why;
    }
    // An empty step list is well-formed JSON but still no chart; the second text breaks off inside
    // the list and fails as JSON.
    std::string why;
    EXPECT_EQ(PuzzleChart::Parse("{\"level\": 1, \"steps\": []}", "f", why), nullptr);
    EXPECT_EQ(PuzzleChart::Parse("{\"level\": 1, \"steps\": [", "f", why), nullptr) << "a JSON fault";
}

TEST(PuzzleChartTest, GraphFaultsAreEachNamedWithTheirStep) {
    struct Case {
        const char* steps;
        const char* says;
    };
    // The same circle of "a" and "b" stands here twice because one chart can yield several
    // problems: the two steps wait for each other, and "out", which needs "b", is therefore out of
    // reach.
    const Case cases[] = {
        {R"({"id": "a", "done": {"prop": 5}, "needs": ["zz"]}, {"id": "out", "done": {"finish": true}, "needs": ["a"]})",
         "step \"a\" needs \"zz\", which is no step"},
        {R"({"id": "a", "done": {"prop": 5}, "needs": ["b"]}, {"id": "b", "done": {"prop": 6}, "needs": ["a"]},
            {"id": "out", "done": {"finish": true}, "needs": ["b"]})",
         "steps wait for each other"},
        {R"({"id": "a", "done": {"prop": 5}, "needs": ["b"]}, {"id": "b", "done": {"prop": 6}, "needs": ["a"]},
            {"id": "out", "done": {"finish": true}, "needs": ["b"]})",
         "step \"out\" can never be reached"},
        {R"({"id": "out", "done": {"finish": true}}, {"id": "a", "done": {"prop": 5}, "needs": ["out"]})",
         "the last step \"a\" is not the level's finish"},
        {R"({"id": "a", "done": {"prop": 5}})", "0 finish steps"},
        {R"({"id": "a", "done": {"prop": 5}}, {"id": "side", "done": {"prop": 6}}, {"id": "out", "done": {"finish": true}, "needs": ["a"]})",
         "step \"side\" does not lead to the finish"},
    };
    for (const Case& c : cases) {
        auto chart = Chart(c.steps);
        // These charts must parse: a need that names no step, or a circle, is left to
        // GraphProblems and is no reason for Parse to refuse.
        ASSERT_NE(chart, nullptr);
        auto problems = chart->GraphProblems();
        EXPECT_TRUE(Mentions(problems, c.says)) << c.says << "\n in: " << (problems.empty() ? "(none)" : problems[0]);
    }
    EXPECT_EQ(Chart(SMALL)->GraphProblems(), std::vector<std::string>{});
}

TEST(PuzzleChartTest, AnOrderIsCheckedAgainstTheNeedsOfEachStep) {
    auto chart = Chart(SMALL);
    EXPECT_TRUE(chart->OrderProblems({"b", "a", "c", "out"}, true).empty()) << "any order the needs allow";
    // "c" comes before "b", and that is the one problem: "b" has no needs of its own, and "out"
    // still follows "c". The size check guards against reporting the same slip again for later
    // steps.
    auto early = chart->OrderProblems({"a", "c", "b", "out"}, true);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0], "step \"c\" is done before \"b\", which it needs");
    // The last argument says whether the order must be complete. With true, the steps absent after
    // "a" and "b" are reported; with false, the same order passes, while repeats and unknown ids
    // are still faults.
    auto missing = chart->OrderProblems({"a", "b"}, true);
    EXPECT_TRUE(Mentions(missing, "step \"c\" is never done"));
    EXPECT_TRUE(Mentions(missing, "step \"out\" is never done"));
    EXPECT_TRUE(chart->OrderProblems({"a", "b"}, false).empty()) << "a level left half way is no fault of the order";
    EXPECT_TRUE(Mentions(chart->OrderProblems({"a", "a"}, false), "done twice"));
    EXPECT_TRUE(Mentions(chart->OrderProblems({"zz"}, false), "not in the chart"));
    EXPECT_EQ(chart->StepOfHint(6)->id, "c");
    EXPECT_EQ(chart->StepOfHint(99), nullptr);
}

// While playing: a name counts only when the script took it, with the prop it needs used up.
TEST(ChartProgressTest, AStepIsDoneByWhatShowsItAndTheOpenStepsFollow) {
    ChartProgress p(Chart(SMALL));
    // Rebuilds the list of open steps at each call, with a space after every id, so "a b " also
    // fixes their order as that of the chart.
    auto ids = [&] {
        std::string s;
        for (auto* step : p.OpenSteps()) s += step->id + " ";
        return s;
    };
    EXPECT_EQ(ids(), "a b ");
    // The second argument tells whether the script accepted the name. The last two concern the
    // prop: for the door, 5 then 5 does not count, while 5 then 0 does, the prop being gone
    // afterwards.
    p.OnName("lock_UnLock", false, 0, 0);
    EXPECT_FALSE(p.IsDone("b")) << "the script refused it";
    p.OnName("lock", true, 0, 0);
    EXPECT_FALSE(p.IsDone("b")) << "names are compared whole";
    p.OnName("lock_UnLock", true, 0, 0);
    // Prop 6 belongs to no step and changes nothing. Prop 5 completes "a", and since "b" is
    // already done, "c" opens. The recorded order thus starts with "b", unlike the chart's.
    p.OnProp(6);
    p.OnProp(5);
    EXPECT_EQ(ids(), "c ");
    p.OnName("door", true, 0, 0);
    p.OnName("door", true, 7, 0);
    p.OnName("door", true, 5, 5);
    EXPECT_FALSE(p.IsDone("c")) << "no prop, another prop, or the prop not used up";
    p.OnName("door", true, 5, 0);
    p.OnFinish();
    EXPECT_EQ(p.DoneOrder(), (std::vector<std::string>{"b", "a", "c", "out"}));
    EXPECT_TRUE(p.OpenSteps().empty());
    p.OnProp(5);
    EXPECT_EQ(p.DoneOrder().size(), 4u) << "a step is done once";

    // With "keeps" set, the very pattern refused at the door, the same prop before and after,
    // completes the step.
    ChartProgress keeps(Chart(
        R"({"id": "k", "done": {"event": "grille", "using": 16, "keeps": true}}, {"id": "out", "done": {"finish": true}, "needs": ["k"]})"));
    keeps.OnName("grille", true, 16, 16);
    EXPECT_TRUE(keeps.IsDone("k")) << "a key that is not used up";
}

}  // namespace
