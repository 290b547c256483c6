#pragma once
// Room reverb for the audio device: the parameters of one room (OpenAL Soft's EFX reverb,
// its EAX form) and the named presets scenes choose from by their size and surfaces.
//
// Where EFX is missing (the browser's OpenAL, a device with no output) the device ignores the
// setting: rooms then sound dry, nothing else changes.
#include <string>
#include <vector>

namespace eng {

struct ReverbSettings {
    float density = 1, diffusion = 1;
    float gain = 0.32f, gainHF = 0.89f, gainLF = 1;  // linear
    float decayTime = 1.49f;                         // seconds
    float decayHFRatio = 0.83f, decayLFRatio = 1;
    float reflectionsGain = 0.05f, reflectionsDelay = 0.007f;  // linear, seconds
    float lateReverbGain = 1.26f, lateReverbDelay = 0.011f;    // linear, seconds
    float echoTime = 0.25f, echoDepth = 0, modulationTime = 0.25f, modulationDepth = 0;
    float airAbsorptionGainHF = 0.994f, hfReference = 5000, lfReference = 250;  // Hz
    float roomRolloffFactor = 0;
    bool decayHFLimit = true;
    bool operator==(const ReverbSettings&) const = default;
};

// The presets by name ("livingroom", "bathroom", ...); "dry" is no reverb. False for a name
// that is not one (and then `out` is untouched).
bool FindReverbPreset(const std::string& name, ReverbSettings& out, bool& dry);
// Every name FindReverbPreset knows, "dry" first.
const std::vector<std::string>& ReverbPresetNames();

}  // namespace eng
