// scenefmt: writes scene and prefab files in one layout, so that diffs show what changed and
// not how an editor indented it. Two spaces per level, keys in their order, an array of plain
// numbers (a position, a rotation, a colour) on one line, an empty array or object as [] / {}.
//
//   scenefmt FILE...           rewrites each file whose bytes differ from its formatted form
//   scenefmt --check FILE...   only lists them; exit 1 when there is any
// A file that is not valid JSON is reported with its position and left as it is (exit 2).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

bool IsFlat(const Json& j) {
    if (!j.is_array() || j.empty()) return false;
    for (const Json& e : j)
        if (!e.is_number() && !e.is_boolean()) return false;
    return true;
}

void Write(const Json& j, int depth, std::string& out) {
    const std::string pad(2 * (depth + 1), ' ');
    const std::string end(2 * depth, ' ');
    if (j.is_object()) {
        if (j.empty()) { out += "{}"; return; }
        out += "{\n";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            out += pad + Json(it.key()).dump() + ": ";
            Write(it.value(), depth + 1, out);
        }
        out += "\n" + end + "}";
    } else if (j.is_array()) {
        if (j.empty()) { out += "[]"; return; }
        if (IsFlat(j)) {
            out += "[";
            for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) out += ",\n";
            out += pad;
            Write(j[i], depth + 1, out);
        }
        out += "\n" + end + "]";
    } else {
        out += j.dump();
    }
}

}  // namespace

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
        Json j;
        try {
            j = Json::parse(text);
        } catch (const Json::parse_error& e) {
            std::cerr << path << ": " << e.what() << "\n";
            ++unreadable;
            continue;
        }
        std::string out;
        Write(j, 0, out);
        out += "\n";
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
