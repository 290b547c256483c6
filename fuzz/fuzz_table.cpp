// The game's tables: every record type read from the same bytes.
#include "fuzz/FuzzSupport.h"
#include "game/data/CompositeData.h"
#include "game/data/DialogData.h"
#include "game/data/GamePropData.h"
#include "game/data/HintData.h"
#include "game/data/JsonTools.h"
#include "game/data/LanguageData.h"
#include "game/data/LevelData.h"
#include "game/data/VideoData.h"

// A single input goes through seven row types in turn, so bytes that one reader rejects early may
// still get further into another.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Copied by length, so zero bytes inside the input stay part of the text.
    std::string text(reinterpret_cast<const char*>(data), size);
    // Shared by the calls and not read; what counts is that each call returns.
    std::string error;
    (void)game::JsonTools::ToListObject<game::LevelData>(text, "fuzz.json", &error);
    (void)game::JsonTools::ToListObject<game::GamePropData>(text, "fuzz.json", &error);
    (void)game::JsonTools::ToListObject<game::CompositeData>(text, "fuzz.json", &error);
    (void)game::JsonTools::ToListObject<game::HintData>(text, "fuzz.json", &error);
    (void)game::JsonTools::ToListObject<game::DialogData>(text, "fuzz.json", &error);
    (void)game::JsonTools::ToListObject<game::LanguageData>(text, "fuzz.json", &error);
    (void)game::JsonTools::ToListObject<game::VideoData>(text, "fuzz.json", &error);
    return 0;
}
