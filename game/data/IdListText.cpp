/*
 * Cuts a text at each "::" and converts the pieces to integers, stopping at the first bad one.
 */
#include "game/data/IdListText.h"

#include <charconv>

namespace game {

bool IdListText::Parse(const std::string& text, std::vector<int>& out, std::string* why) {
    out.clear();
    size_t start = 0;
    // For "5::6" start goes 0, 3, 6 and the loop ends, since 6 exceeds the size 4.
    while (start <= text.size()) {
        size_t end = text.find("::", start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            // Spaces around a piece are tolerated; anything else is a fault of the table.
            size_t a = piece.find_first_not_of(" \t"), b = piece.find_last_not_of(" \t");
            // A piece of blanks alone is not empty, so it gets this far, trims to "" and is
            // refused below.
            std::string digits = a == std::string::npos ? "" : piece.substr(a, b - a + 1);
            int value = 0;
            const char* first = digits.data();
            const char* last = first + digits.size();
            // std::from_chars accepts no leading plus sign, so it is stepped over here.
            if (!digits.empty() && *first == '+') first++;
            auto [ptr, ec] = std::from_chars(first, last, value);
            // The ptr test refuses trailing characters as in "12a"; ec catches overflow.
            if (digits.empty() || ec != std::errc() || ptr != last) {
                if (why) *why = "\"" + piece + "\" is not a decimal integer";
                // Drops the ids already read, so a failed parse leaves no partial list.
                out.clear();
                return false;
            }
            out.push_back(value);
        }
        start = end + 2;
    }
    return true;
}

}  // namespace game
