/*
 * Rewrites JSON text in one fixed layout: two spaces per level, one member per line, and arrays of
 * only numbers and booleans on a single line. Format parses the text and Write walks it
 * recursively; IsInLayout formats a text and compares it with the result.
 */
#include "engine/serialize/SceneLayout.h"

#include <nlohmann/json.hpp>

namespace eng {

namespace {

using Json = nlohmann::ordered_json;  // keys stay in the file's order

// One text, null or nested value is enough to put each element on its own line.
bool IsFlat(const Json& j) {
    if (!j.is_array() || j.empty()) return false;
    for (const Json& e : j)
        if (!e.is_number() && !e.is_boolean()) return false;
    return true;
}

// The caller has already written the indent before the value, so Write pads only the lines it
// starts itself.
void Write(const Json& j, int depth, std::string& out) {
    const std::string pad(2 * (depth + 1), ' ');
    const std::string end(2 * depth, ' ');
    if (j.is_object()) {
        if (j.empty()) {
            out += "{}";
            return;
        }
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
        if (j.empty()) {
            out += "[]";
            return;
        }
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

bool SceneLayout::Format(const std::string& text, std::string& out, std::string& error) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = e.what();
        return false;
    }
    // Reached only after a successful parse, so on failure out keeps its old content.
    out.clear();
    Write(j, 0, out);
    out += "\n";
    return true;
}

bool SceneLayout::IsInLayout(const std::string& text) {
    std::string out, error;
    return Format(text, out, error) && out == text;
}

}  // namespace eng
