#pragma once
// ChartCheck: what `roomlock --check-content` proves about a level's puzzle chart
// ("Levels/level<id>.chart.json"). One line per fault, naming the chart, the level, the step and
// the reason:
//
//   .../Levels/level7.chart.json: level 7 step "plug_round": names the event "Round keyy",
//       which LevelControl7 does not handle
//
//   - the chart parses, is the chart of its level, and its graph is sound: no step needs a step
//     it lacks, no cycle, every step can be reached, exactly one finish and it is the last step,
//     every other step leads to it
//   - each "done" names what the running level has: an event its script handles, a prop of the
//     prop table that the level gives (placed in its scene, placed in it by the prop looks, or
//     made by a combination); each "at" is an object of the level's scene
//   - each step has a nudge and an answer, hints of this level with texts in all six languages
//     (and the old hint ids a hint is unlocked by no longer in the table), and the level's hint
//     series is exactly the chart's hints, numbered in chart order
#include <string>
#include <vector>

#include "game/app/ContentCheck.h"

namespace game {

struct LevelData;
struct PuzzleChart;
class LevelBaseControl;

class ChartCheck {
public:
    // The chart of the running level `level` (entered for `row`), loaded from its file.
    static std::vector<ContentError> Check(const LevelBaseControl& level, const LevelData& row);
    // A chart given as it is (tests feed broken ones).
    static std::vector<ContentError> Check(const PuzzleChart& chart, const LevelBaseControl& level,
                                           const LevelData& row);
    // The file a level's chart is read from, for messages.
    static std::string ChartFile(int levelId);
};

}  // namespace game
