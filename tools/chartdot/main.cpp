// chartdot: writes a level's puzzle chart as a graphviz graph, for the chart pictures.
//
//   chartdot CHART.json OUT.dot
//
// One box per step (its id, its title, what shows it done), an arrow from each step to the
// steps that need it; the finish is drawn as the last, double-bordered box. A chart that does not
// parse is said on stderr and the exit code is 1 (the build stops: the content check would say
// the same).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/chart/PuzzleChart.h"

namespace {

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string DoneText(const game::ChartStep& s) {
    switch (s.done) {
        case game::ChartStep::Done::Event:
            return "event " + s.event + (s.usingProp ? " using prop " + std::to_string(s.usingProp) : std::string());
        case game::ChartStep::Done::Prop: return "prop " + std::to_string(s.prop) + " obtained";
        case game::ChartStep::Done::Finish: return "the level finished";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: chartdot CHART.json OUT.dot\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "chartdot: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto chart = game::PuzzleChart::Parse(text.str(), argv[1], why);
    if (!chart) {
        std::fprintf(stderr, "chartdot: %s\n", why.c_str());
        return 1;
    }
    std::ostringstream dot;
    dot << "digraph level" << chart->levelId << " {\n"
        << "  rankdir=TB;\n  labelloc=t;\n  fontname=\"Helvetica\";\n  label=\"Level " << chart->levelId
        << ": the puzzle chart\";\n"
        << "  node [shape=box, style=\"rounded,filled\", fillcolor=\"#f4ecdc\", fontname=\"Helvetica\", fontsize=11];\n"
        << "  edge [color=\"#7a6a55\"];\n";
    for (size_t i = 0; i < chart->steps.size(); i++) {
        const game::ChartStep& s = chart->steps[i];
        std::string label = std::to_string(i + 1) + ". " + s.id;
        if (!s.title.empty()) label += "\\n" + Escape(s.title);
        label += "\\n(" + Escape(DoneText(s)) + ")";
        dot << "  \"" << Escape(s.id) << "\" [label=\"" << label << "\"";
        if (s.done == game::ChartStep::Done::Finish) dot << ", peripheries=2, fillcolor=\"#e8d3a8\"";
        dot << "];\n";
    }
    for (const game::ChartStep& s : chart->steps)
        for (const std::string& n : s.needs) dot << "  \"" << Escape(n) << "\" -> \"" << Escape(s.id) << "\";\n";
    dot << "}\n";
    std::ofstream out(argv[2], std::ios::binary);
    out << dot.str();
    if (!out) {
        std::fprintf(stderr, "chartdot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
