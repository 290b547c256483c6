#pragma once
// Recurring ingredients of the recipes: noise bursts, pitch-dropping thumps, material strikes,
// stick-slip friction. Each takes the random source so a recipe stays one seeded sequence.
#include <vector>

#include "tools/audiogen/Dsp.h"

namespace audiogen {

// Filtered white noise with a smooth attack and an exponential decay.
Buffer NoiseBurst(Rng& rng, double seconds, Filter kind, float freq, float q, float attack, float t60);
// Sine whose pitch falls from f0 to f1 (a heel, a door slab, a body hitting).
Buffer Thump(float f0, float f1, float dropTime, double seconds, float t60);
// Small hard metal part (latch, detent, type bar): a few bright inharmonic modes.
std::vector<Mode> MetalModes(float base, float t60);
// Wooden plank or panel: low, closely spaced, quickly damped modes.
std::vector<Mode> WoodModes(float base, float t60);
// Stick-slip friction: an impulse train at a wandering rate, through resonances (creaks, squeaks),
// scaled to a peak of 1.
Buffer StickSlip(Rng& rng, double seconds, const Curve& rate, float jitter, const std::vector<Resonance>& body);
// Sparse random clicks (Poisson, events per second) rendered as short filtered ticks.
Buffer Crackle(Rng& rng, double seconds, float perSecond, float brightness);

}  // namespace audiogen
