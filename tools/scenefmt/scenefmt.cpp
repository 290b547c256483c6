// scenefmt: writes scene and prefab files in one layout (engine/serialize/SceneLayout.h), so
// that diffs show what changed and not how an editor indented it.
//
//   scenefmt FILE...           rewrites each file whose bytes differ from its formatted form
//   scenefmt --check FILE...   only lists them; exit 1 when there is any
// A file that is not valid JSON is reported with its position and left as it is (exit 2).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/serialize/SceneLayout.h"

int main(int argc, char** argv) {
    bool check = false;
    int bad = 0, unreadable = 0;
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        if (path == "--check") { check = true; continue; }
        std::ifstream in(path, std::ios::binary);
        if (!in) { std::cerr << path << ": cannot be read\n"; ++unreadable; continue; }
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        std::string out, error;
        if (!eng::SceneLayout::Format(text, out, error)) {
            std::cerr << path << ": " << error << "\n";
            ++unreadable;
            continue;
        }
        if (out == text) continue;
        ++bad;
        if (check) { std::cout << path << ": not in the scene layout (run scenefmt on it)\n"; continue; }
        std::ofstream o(path, std::ios::binary | std::ios::trunc);
        o << out;
        if (!o) { std::cerr << path << ": cannot be written\n"; ++unreadable; }
    }
    if (unreadable) return 2;
    return check && bad ? 1 : 0;
}
