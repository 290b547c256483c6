#pragma once
// The game's sound effects and ambience beds, one recipe each, by the names the game plays
// them under. A recipe may have several takes (a click heard often must not repeat itself):
// take k of "button" is the file "button_<k+1>", take 0 plain "button".
#include <string>
#include <vector>

#include "tools/audiogen/Dsp.h"

namespace audiogen {

enum class Ending { OneShot, SeamlessLoop };
// Effects are judged by their sounding part (gated RMS) and peak under the ceiling; loops that
// fill a room (beds, the fire) by their EBU R128 integrated loudness, like the music.
enum class Levelling { GatedRms, Integrated };

struct SoundRecipe {
    std::string name;             // file name under Voices/ (take 0)
    Buffer (*make)(int take);
    float loudnessDb = -16.f;     // gated RMS dBFS, or LUFS for Integrated
    Ending ending = Ending::OneShot;
    int takes = 1;
    Levelling levelling = Levelling::GatedRms;
};

const std::vector<SoundRecipe>& Recipes();
const SoundRecipe* FindRecipe(const std::string& name);  // null when unknown
// The file name of a take ("button", "button_2", ...).
std::string TakeName(const std::string& name, int take);
// A file name back to its recipe and take; null when it names none.
const SoundRecipe* FindTake(const std::string& fileName, int& take);

// interface feedback
Buffer MakeButton(int take);
Buffer MakeError(int take);
Buffer MakeGet(int take);
Buffer MakeUse(int take);
Buffer MakeFinish(int take);
// the room: steps, doors, drawers, locks
Buffer MakeStep(int take);
Buffer MakeMove(int take);
Buffer MakeOpenGate(int take);
Buffer MakeCloseDoor(int take);
Buffer MakeOpenChouTi(int take);
Buffer MakePhysPassLock(int take);
// machines and the fire
Buffer MakeLazha(int take);
Buffer MakeLashuizha(int take);
Buffer MakeDianju(int take);
Buffer MakeDianzuan(int take);
Buffer MakeDaziji(int take);
Buffer MakeFire(int take);
// things of the house (physical models: modes by material and size, friction, impulse trains)
Buffer MakeCupboard(int take);
Buffer MakeLid(int take);
Buffer MakeSafeDoor(int take);
Buffer MakeChain(int take);
Buffer MakePlugSeat(int take);
Buffer MakePaper(int take);
Buffer MakeGlass(int take);
Buffer MakeWater(int take);
Buffer MakeLadderDown(int take);
Buffer MakeBoxesDown(int take);
Buffer MakeFurnitureDrag(int take);
Buffer MakeLiftDoor(int take);
Buffer MakeSwitch(int take);
// ambience beds, one per level (seamless loops)
Buffer MakeAmbYard(int take);
Buffer MakeAmbKitchen(int take);
Buffer MakeAmbRain(int take);
Buffer MakeAmbWorkshop(int take);
Buffer MakeAmbFlood(int take);
Buffer MakeAmbWashroom(int take);
Buffer MakeAmbHum(int take);
Buffer MakeAmbOffice(int take);
Buffer MakeAmbParlour(int take);
Buffer MakeAmbNightKitchen(int take);

}  // namespace audiogen
