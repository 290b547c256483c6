#pragma once
// ChartProgress: which steps of its chart the level being played has done, in the order they
// were done. The level reports what happens (a name its script handles, a prop obtained, the
// finish); a step is done the first time its "done" is seen, whatever came before, so the
// order can be checked against the chart (PuzzleChart::OrderProblems). Lives with the level.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/chart/PuzzleChart.h"

namespace game {

class ChartProgress {
public:
    explicit ChartProgress(std::shared_ptr<const PuzzleChart> chart);

    const PuzzleChart& Chart() const { return *chart; }
    std::shared_ptr<const PuzzleChart> ChartPtr() const { return chart; }
    const std::vector<std::string>& DoneOrder() const { return order; }
    const std::set<std::string>& Done() const { return done; }
    bool IsDone(const std::string& stepId) const { return done.count(stepId) > 0; }
    // Not done, every need done; in chart order. The first is the one the player is most
    // likely on.
    std::vector<const ChartStep*> OpenSteps() const { return chart->OpenSteps(done); }

    // A name the script was asked about, and its answer (false: it refused, nothing happened).
    // `selectedBefore`/`selectedAfter`: the id of the selected prop when the name arrived and
    // once the script had answered (0: none).
    void OnName(const std::string& name, bool answer, int selectedBefore, int selectedAfter);
    void OnProp(int propId);
    void OnFinish();
    // Marks a step done (tests and tools; the reports above call it).
    void MarkDone(const std::string& stepId);

private:
    std::shared_ptr<const PuzzleChart> chart;
    std::set<std::string> done;
    std::vector<std::string> order;
};

}  // namespace game
