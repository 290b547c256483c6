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

namespace audiogen {

// ---- physical models
enum class Material { Wood, Metal, Glass, Plastic };
// The modes of a struck object of a material and size (metres, its largest dimension): the
// fundamental falls as the object grows, the higher modes die sooner than the low ones, and
// each material has its own ratios and ring (wood dull and short, metal and glass long).
std::vector<Mode> ObjectModes(Material material, float sizeMetres);
// An excitation through the modes as two-pole resonators: the body answering a hit, a scrape
// or a train of clicks (Strike is its answer to one impulse).
Buffer ModalFilter(const Buffer& excitation, const std::vector<Mode>& modes);
// Short impulses at given times and strengths (a latch, a detent, a pawl), each a two-sample
// knock with a breath of noise, ready for ModalFilter.
Buffer ImpulseTrain(Rng& rng, double seconds, const std::vector<float>& times, const std::vector<float>& amps);
// Friction of a sliding part: noise whose level follows the speed, broken into stick-slip
// grains at a rate that rises with the speed (speed 0..1 over time).
Buffer Friction(Rng& rng, double seconds, const Curve& speed, float grainRate);
// Bubbles in water: Minnaert resonances (a bubble of radius r rings near 3.3/r Hz) rising as
// they reach the surface, at a Poisson rate.
Buffer Bubbles(Rng& rng, double seconds, float perSecond, float minHz, float maxHz);
// Makes a buffer of n + fade samples into a loop of n: its tail is crossfaded with equal
// power into its head (the layers must be uncorrelated noise or periodic in n).
Buffer CloseLoop(const Buffer& longer, size_t n, size_t fade);
// Adds an event into a loop of the buffer's size, wrapping what runs past its end.
void MixWrapped(Buffer& loop, const Buffer& event, double atSeconds, float gain);

}  // namespace audiogen
