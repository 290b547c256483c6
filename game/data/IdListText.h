#pragma once
// IdListText: the "::"-separated id lists of the tables ("12::17", "5::6"); empty pieces are
// skipped, so "12::::17" is 12 and 17 and "" is no id at all.
#include <string>
#include <vector>

namespace game {

class IdListText {
public:
    // False (with the reason) when a piece is not a decimal 32-bit integer.
    static bool Parse(const std::string& text, std::vector<int>& out, std::string* why = nullptr);
};

}  // namespace game
