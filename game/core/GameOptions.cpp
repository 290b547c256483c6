/*
 * Parsing starts at index 1 to skip the program name, and a null argument becomes an empty string
 * in unknown. FromArgs does not touch Current, so the caller must store the result there.
 */
#include "game/core/GameOptions.h"

namespace game {

GameOptions GameOptions::FromArgs(int argc, const char* const* argv) {
    GameOptions o;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i] ? argv[i] : "";
        if (a == "--log")
            o.log = true;
        else
            o.unknown.push_back(a);
    }
    return o;
}

GameOptions& GameOptions::Current() {
    static GameOptions options;
    return options;
}

}  // namespace game
