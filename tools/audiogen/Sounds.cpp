/*
 * Ties each sound's name to the function that makes it, with its loudness target, ending and
 * number of takes, and looks sounds up in that table. Both lookups scan the table from Recipes in
 * order and hand back pointers into it. FindTake compares against names built by TakeName, so
 * naming and lookup follow one rule. No audio is rendered here.
 */
#include "tools/audiogen/Sounds.h"

#include <cstdlib>

namespace audiogen {

// The table is a function-local static, built on the first call and never changed, so pointers to
// its rows stay valid between calls.
const std::vector<SoundRecipe>& Recipes() {
    // Clicks carry little energy per second; their targets sit a little lower so the limiter
    // does not flatten their transients. Beds and music share one integrated loudness.
    constexpr auto loop = Ending::SeamlessLoop;
    constexpr auto lufs = Levelling::Integrated;
    constexpr float BED = -20.f;
    // Fields are positional: a row that sets takes must spell out its ending first, and one that
    // sets lufs must also give takes, hence the 1 in the loop rows.
    static const std::vector<SoundRecipe> recipes = {
        {"step", MakeStep, -17.f, Ending::OneShot, 4},
        {"get", MakeGet, -17.f},
        {"use", MakeUse, -16.f, Ending::OneShot, 2},
        {"finish", MakeFinish, -17.f},
        {"button", MakeButton, -18.f, Ending::OneShot, 4},
        {"error", MakeError, -17.f},
        {"physPassLock", MakePhysPassLock, -18.f, Ending::OneShot, 4},
        {"move", MakeMove, -17.f, Ending::OneShot, 2},
        {"openGate", MakeOpenGate, -16.f, Ending::OneShot, 2},
        {"closeDoor", MakeCloseDoor, -16.f},
        {"openChouTi", MakeOpenChouTi, -16.f, Ending::OneShot, 3},
        {"fire", MakeFire, -24.f, loop, 1, lufs},
        {"lazha", MakeLazha, -16.f},
        {"lashuizha", MakeLashuizha, -17.f},
        {"dianju", MakeDianju, -16.f},
        {"dianzuan", MakeDianzuan, -16.f},
        {"daziji", MakeDaziji, -19.f},
        {"cupboard", MakeCupboard, -17.f, Ending::OneShot, 2},
        {"lid", MakeLid, -17.f, Ending::OneShot, 2},
        {"safeDoor", MakeSafeDoor, -16.f},
        {"chain", MakeChain, -17.f},
        {"plugSeat", MakePlugSeat, -17.f, Ending::OneShot, 2},
        {"paper", MakePaper, -19.f, Ending::OneShot, 2},
        {"glass", MakeGlass, -18.f},
        {"water", MakeWater, -17.f, Ending::OneShot, 2},
        {"ladderDown", MakeLadderDown, -16.f},
        {"boxesDown", MakeBoxesDown, -16.f},
        {"furnitureDrag", MakeFurnitureDrag, -17.f},
        {"liftDoor", MakeLiftDoor, -17.f},
        {"switch", MakeSwitch, -18.f, Ending::OneShot, 2},
        {"ambYard", MakeAmbYard, BED, loop, 1, lufs},
        {"ambKitchen", MakeAmbKitchen, BED, loop, 1, lufs},
        {"ambRain", MakeAmbRain, BED, loop, 1, lufs},
        {"ambWorkshop", MakeAmbWorkshop, BED, loop, 1, lufs},
        {"ambFlood", MakeAmbFlood, BED, loop, 1, lufs},
        {"ambWashroom", MakeAmbWashroom, BED, loop, 1, lufs},
        {"ambHum", MakeAmbHum, BED, loop, 1, lufs},
        {"ambOffice", MakeAmbOffice, BED, loop, 1, lufs},
        {"ambParlour", MakeAmbParlour, BED, loop, 1, lufs},
        {"ambNightKitchen", MakeAmbNightKitchen, BED, loop, 1, lufs},
    };
    return recipes;
}

const SoundRecipe* FindRecipe(const std::string& name) {
    // Matches bare names only: "button_2" gives null here, but FindTake resolves it.
    for (const SoundRecipe& r : Recipes())
        if (r.name == name) return &r;
    return nullptr;
}

std::string TakeName(const std::string& name, int take) { return take == 0 ? name : name + "_" + std::to_string(take + 1); }

const SoundRecipe* FindTake(const std::string& fileName, int& take) {
    // Builds each candidate name instead of parsing the suffix. With 4 takes, "button_4" gives
    // take 3, while "button_1" and "button_5" match nothing.
    for (const SoundRecipe& r : Recipes())
        for (int k = 0; k < r.takes; ++k)
            if (TakeName(r.name, k) == fileName) {
                // Written only on a match; otherwise the caller's value is left as it was.
                take = k;
                return &r;
            }
    return nullptr;
}

}  // namespace audiogen
