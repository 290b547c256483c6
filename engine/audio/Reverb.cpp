/*
 * Turns a room name into reverb parameters, taken from OpenAL Soft's EFX presets when that header
 * is found at compile time. A lookup passes through two tables: kNames decides on every platform
 * whether a name is known, and kPresets, built only with the header, supplies the numbers. The
 * name "dry" is in neither table and is handled apart, both in the list of names and in the
 * lookup.
 */
#include "engine/audio/Reverb.h"

#if __has_include(<AL/efx-presets.h>)
#include <AL/efx-presets.h>
#define ENG_HAVE_EFX_PRESETS 1
#endif

namespace eng {

namespace {

struct Named {
    const char* name;
    const char* presetOf;  // the library's name of the room this one is
};

// Ours by what a level is made of; the parameters are OpenAL Soft's presets of those rooms.
const Named kNames[] = {
    {"room", "ROOM"},           {"livingroom", "LIVINGROOM"},        {"bathroom", "BATHROOM"},
    {"stoneroom", "STONEROOM"}, {"hallway", "HALLWAY"},              {"carpetedhallway", "CARPETEDHALLWAY"},
    {"paddedcell", "PADDEDCELL"}, {"woodenroom", "WOODEN_SMALLROOM"}, {"factoryroom", "FACTORY_SMALLROOM"},
    {"backyard", "OUTDOORS_BACKYARD"}, {"waterroom", "SMALLWATERROOM"}, {"plain", "PLAIN"},
};

#ifdef ENG_HAVE_EFX_PRESETS
struct Preset {
    const char* name;
    EFXEAXREVERBPROPERTIES p;
};
// Keyed by the same names as kNames, and the two must be kept in step. A name only in kNames would
// be accepted but leave the caller's settings as they were; a name only here would be refused
// before this table is searched.
const Preset kPresets[] = {
    {"room", EFX_REVERB_PRESET_ROOM},
    {"livingroom", EFX_REVERB_PRESET_LIVINGROOM},
    {"bathroom", EFX_REVERB_PRESET_BATHROOM},
    {"stoneroom", EFX_REVERB_PRESET_STONEROOM},
    {"hallway", EFX_REVERB_PRESET_HALLWAY},
    {"carpetedhallway", EFX_REVERB_PRESET_CARPETEDHALLWAY},
    {"paddedcell", EFX_REVERB_PRESET_PADDEDCELL},
    {"woodenroom", EFX_REVERB_PRESET_WOODEN_SMALLROOM},
    {"factoryroom", EFX_REVERB_PRESET_FACTORY_SMALLROOM},
    {"backyard", EFX_REVERB_PRESET_OUTDOORS_BACKYARD},
    {"waterroom", EFX_REVERB_PRESET_SMALLWATERROOM},
    {"plain", EFX_REVERB_PRESET_PLAIN},
};

ReverbSettings From(const EFXEAXREVERBPROPERTIES& p) {
    ReverbSettings r;
    r.density = p.flDensity;
    r.diffusion = p.flDiffusion;
    r.gain = p.flGain;
    r.gainHF = p.flGainHF;
    r.gainLF = p.flGainLF;
    r.decayTime = p.flDecayTime;
    r.decayHFRatio = p.flDecayHFRatio;
    r.decayLFRatio = p.flDecayLFRatio;
    r.reflectionsGain = p.flReflectionsGain;
    r.reflectionsDelay = p.flReflectionsDelay;
    r.lateReverbGain = p.flLateReverbGain;
    r.lateReverbDelay = p.flLateReverbDelay;
    r.echoTime = p.flEchoTime;
    r.echoDepth = p.flEchoDepth;
    r.modulationTime = p.flModulationTime;
    r.modulationDepth = p.flModulationDepth;
    r.airAbsorptionGainHF = p.flAirAbsorptionGainHF;
    r.hfReference = p.flHFReference;
    r.lfReference = p.flLFReference;
    r.roomRolloffFactor = p.flRoomRolloffFactor;
    // The library keeps this flag as an int, so any nonzero value counts as true.
    r.decayHFLimit = p.iDecayHFLimit != 0;
    return r;
}
#endif

}  // namespace

const std::vector<std::string>& ReverbPresetNames() {
    // Built once, on the first call, so the returned reference stays valid and later calls cost
    // nothing.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v{"dry"};
        for (const Named& n : kNames) v.emplace_back(n.name);
        return v;
    }();
    return names;
}

bool FindReverbPreset(const std::string& name, ReverbSettings& out, bool& dry) {
    // Written on every call, so for an unknown name the caller gets false here as well as from the
    // return value. For "dry" itself `out` is left alone.
    dry = name == "dry";
    if (dry) return true;
    bool known = false;
    for (const Named& n : kNames) known |= name == n.name;
    // The check runs against kNames rather than the presets, so a misspelt name is reported the
    // same way on builds without EFX.
    if (!known) return false;
#ifdef ENG_HAVE_EFX_PRESETS
    for (const Preset& p : kPresets)
        if (name == p.name) out = From(p.p);
#else
    (void)out;  // no EFX presets on this platform (the browser): the room stays dry
#endif
    return true;
}

}  // namespace eng
