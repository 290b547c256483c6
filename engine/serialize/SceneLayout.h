#pragma once
// SceneLayout: the one layout of scene and prefab files, so that diffs show what changed and not
// how an editor indented it. Two spaces per level, keys in their order, an array of plain
// numbers or booleans (a position, a rotation, a colour) on one line, an empty array or object
// as [] / {}, a newline at the end. Used by tools/scenefmt and the game's content check.
#include <string>

namespace eng {

class SceneLayout {
public:
    // The text in the layout; false (with the parser's reason in `error`) when it is not JSON.
    static bool Format(const std::string& text, std::string& out, std::string& error);
    // True when the text is already in the layout (false also for text that is not JSON).
    static bool IsInLayout(const std::string& text);
};

}  // namespace eng
