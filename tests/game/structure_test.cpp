// The engine's folders, and the game's, include each other in one direction only: a folder that
// reaches back into one that reaches it makes the two one unit that can neither be built nor
// understood alone. And the engine never includes the game.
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

#include <unistd.h>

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

// Edges between the folders of `tree` ("game", "engine") and from them to any folder of `to`.
Graph IncludeGraph(const fs::path& root, const std::string& tree, const std::string& to) {
    const std::regex include("#include\\s+\"((?:" + to + ")/[^/\"]+)/");
    Graph g;
    for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
        auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
        std::string file = fs::relative(entry.path(), root).generic_string();
        std::string from = FolderOf(file);
        if (from.empty()) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), include), end; it != end; ++it) {
            std::string target = (*it)[1];
            if (target != from) g[from].emplace(target, file);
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

// Every fault of a tree's structure, one line each; none when it is sound.
std::vector<std::string> StructureFaults(const fs::path& root) {
    std::vector<std::string> faults;
    for (const char* tree : {"engine", "game"}) {
        Graph g = IncludeGraph(root, tree, tree);
        for (const auto& group : Cycles(g)) faults.push_back("these folders include each other:" + Describe(g, group));
    }
    for (const auto& [from, edges] : IncludeGraph(root, "engine", "game"))
        for (const auto& [to, file] : edges) faults.push_back("the engine includes the game: " + file + " -> " + to);
    return faults;
}

TEST(SourceStructure, EngineAndGameFoldersIncludeEachOtherInOneDirectionOnly) {
    ASSERT_TRUE(IncludeGraph(kRoot, "game", "game").count("game/level")) << "no sources found under " << kRoot;
    ASSERT_TRUE(IncludeGraph(kRoot, "engine", "engine").count("engine/render")) << "no sources found under " << kRoot;
    for (const auto& fault : StructureFaults(kRoot)) ADD_FAILURE() << fault;
}

// The check itself: a tree with one planted include of each kind is caught, naming the file.
TEST(SourceStructure, APlantedIncludeIsCaught) {
    fs::path root = fs::temp_directory_path() / ("roomlock-structure-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("engine/render/Renderer.cpp", "#include \"engine/scene/Scene.h\"\n");
    write("engine/scene/Scene.h", "#pragma once\n");
    write("game/level/Level.cpp", "#include \"engine/scene/Scene.h\"\n");
    EXPECT_TRUE(StructureFaults(root).empty());

    write("engine/scene/Scene.cpp", "#include \"engine/render/Renderer.h\"\n#include \"game/level/Level.h\"\n");
    std::vector<std::string> faults = StructureFaults(root);
    fs::remove_all(root);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("engine/scene -> engine/render (engine/scene/Scene.cpp)"), std::string::npos) << faults[0];
    EXPECT_EQ(faults[1], "the engine includes the game: engine/scene/Scene.cpp -> game/level");
}

}  // namespace
