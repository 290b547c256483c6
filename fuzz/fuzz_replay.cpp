// Replay files; what parses must write back to text that parses again to the same script.
#include <cstdlib>
#include <string>

#include "game/replay/ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    game::ReplayScript script;
    std::string error;
    if (!script.Parse(text, error, "fuzz.replay")) return 0;
    game::ReplayScript again;
    if (!again.Parse(script.ToText(), error, "again.replay") || again.ToText() != script.ToText()) std::abort();
    return 0;
}
