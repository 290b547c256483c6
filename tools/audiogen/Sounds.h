#pragma once
// The game's sound effects, one recipe each, by the names the game plays them under.
#include <string>
#include <vector>

#include "tools/audiogen/Dsp.h"

namespace audiogen {

enum class Ending { OneShot, SeamlessLoop };

struct SoundRecipe {
    std::string name;             // file name under Voices/
    Buffer (*make)();
    float loudnessDb = -16.f;     // gated RMS target
    Ending ending = Ending::OneShot;
};

const std::vector<SoundRecipe>& Recipes();
const SoundRecipe* FindRecipe(const std::string& name);  // null when unknown

// interface feedback
Buffer MakeButton();
Buffer MakeError();
Buffer MakeGet();
Buffer MakeUse();
Buffer MakeFinish();
// the room: steps, doors, drawers, locks
Buffer MakeStep();
Buffer MakeMove();
Buffer MakeOpenGate();
Buffer MakeCloseDoor();
Buffer MakeOpenChouTi();
Buffer MakePhysPassLock();
// machines and the fire
Buffer MakeLazha();
Buffer MakeLashuizha();
Buffer MakeDianju();
Buffer MakeDianzuan();
Buffer MakeDaziji();
Buffer MakeFire();

}  // namespace audiogen
