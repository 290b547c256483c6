#include "tools/audiogen/Sounds.h"

namespace audiogen {

const std::vector<SoundRecipe>& Recipes() {
    // Clicks carry little energy per second; their targets sit a little lower so the limiter
    // does not flatten their transients.
    static const std::vector<SoundRecipe> recipes = {
        {"step", MakeStep, -17.f},
        {"get", MakeGet, -17.f},
        {"use", MakeUse, -16.f},
        {"finish", MakeFinish, -17.f},
        {"button", MakeButton, -18.f},
        {"error", MakeError, -17.f},
        {"physPassLock", MakePhysPassLock, -17.f},
        {"move", MakeMove, -17.f},
        {"openGate", MakeOpenGate, -16.f},
        {"closeDoor", MakeCloseDoor, -16.f},
        {"openChouTi", MakeOpenChouTi, -16.f},
        {"fire", MakeFire, -20.f, Ending::SeamlessLoop},
        {"lazha", MakeLazha, -16.f},
        {"lashuizha", MakeLashuizha, -17.f},
        {"dianju", MakeDianju, -16.f},
        {"dianzuan", MakeDianzuan, -16.f},
        {"daziji", MakeDaziji, -19.f},
    };
    return recipes;
}

const SoundRecipe* FindRecipe(const std::string& name) {
    for (const SoundRecipe& r : Recipes())
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace audiogen
