// The game's folders include each other in one direction only: a folder that reaches back into
// one that reaches it makes the two one unit that can neither be built nor understood alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(ROOMLOCK_TEST_FIXTURES).parent_path().parent_path();

// "game/level" for "game/level/CameraControl.cpp"; empty for files at the top of a tree.
std::string FolderOf(const std::string& relative) {
    auto first = relative.find('/');
    auto second = first == std::string::npos ? std::string::npos : relative.find('/', first + 1);
    return second == std::string::npos ? "" : relative.substr(0, second);
}

// folder -> folder it includes -> one file that does it
using Graph = std::map<std::string, std::map<std::string, std::string>>;

Graph IncludeGraph(const std::vector<std::string>& trees) {  // edges within the game only
    static const std::regex include(R"re(#include\s+"(game/[^/"]+)/)re");
    Graph g;
    for (const auto& tree : trees) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / tree)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::string file = fs::relative(entry.path(), kRoot).generic_string();
            std::string from = FolderOf(file);
            if (from.empty()) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            std::string s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), include), end; it != end; ++it) {
                std::string to = (*it)[1];
                if (to != from) g[from].emplace(to, file);
            }
        }
    }
    return g;
}

// Strongly connected groups of more than one folder (Tarjan), each sorted.
std::set<std::set<std::string>> Cycles(const Graph& g) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::set<std::set<std::string>> out;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = g.find(v); it != g.end())
            for (const auto& [w, file] : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::set<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.insert(w);
        } while (w != v);
        if (group.size() > 1) out.insert(group);
    };
    for (const auto& [v, edges] : g)
        if (!index.count(v)) visit(v);
    return out;
}

std::string Describe(const Graph& g, const std::set<std::string>& group) {
    std::string s;
    for (const auto& from : group)
        for (const auto& [to, file] : g.at(from))
            if (group.count(to)) s += "\n  " + from + " -> " + to + " (" + file + ")";
    return s;
}

TEST(SourceStructure, GameFoldersIncludeEachOtherInOneDirectionOnly) {
    Graph g = IncludeGraph({"game"});
    ASSERT_TRUE(g.count("game/level")) << "no sources found under " << kRoot;
    for (const auto& group : Cycles(g)) ADD_FAILURE() << "these folders include each other:" << Describe(g, group);
}

}  // namespace
