/*
 * Turns the level's reports into finished steps by scanning the chart for matching done
 * conditions. The reports go through MarkDone, which keeps the set and the ordered list in
 * agreement.
 */
#include "game/chart/ChartProgress.h"

namespace game {

ChartProgress::ChartProgress(std::shared_ptr<const PuzzleChart> c) : chart(std::move(c)) {
    // An empty chart replaces null, so later calls can dereference it.
    if (!chart) chart = std::make_shared<PuzzleChart>();
}

void ChartProgress::MarkDone(const std::string& stepId) {
    // Unknown ids and repeats stop here, so order holds no duplicates.
    if (!chart->Find(stepId) || !done.insert(stepId).second) return;
    order.push_back(stepId);
}

void ChartProgress::OnName(const std::string& name, bool answer, int selectedBefore, int selectedAfter) {
    if (!answer) return;
    for (const ChartStep& s : chart->steps) {
        if (s.done != ChartStep::Done::Event || s.event != name) continue;
        // With usingProp 4 and 4 selected before, 0 after counts; 4 after counts only with
        // keepsProp.
        if (s.usingProp) {
            if (selectedBefore != s.usingProp) continue;
            // A prop the script did not take was not used here (the tap came too early).
            if (!s.keepsProp && selectedAfter == s.usingProp) continue;
        }
        MarkDone(s.id);
    }
}

void ChartProgress::OnProp(int propId) {
    for (const ChartStep& s : chart->steps)
        if (s.done == ChartStep::Done::Prop && s.prop == propId) MarkDone(s.id);
}

void ChartProgress::OnFinish() {
    for (const ChartStep& s : chart->steps)
        if (s.done == ChartStep::Done::Finish) MarkDone(s.id);
}

}  // namespace game
