#pragma once
// Building blocks for synthesised sounds: a seeded random source, oscillators, noise, biquad
// filters (fixed and swept), envelopes, modal strikes and FM. Mono buffers of floats in
// [-1, 1] at RATE; every recipe is deterministic for its seed so builds are reproducible.
#include <cstdint>
#include <functional>
#include <vector>

namespace audiogen {

constexpr int RATE = 44100;
constexpr float PI = 3.14159265358979f;
using Buffer = std::vector<float>;
using Curve = std::function<float(float t)>;  // a value over time, t in seconds

class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next();
    float Uniform();                  // [0, 1)
    float Range(float lo, float hi);  // [lo, hi)
    float Bipolar() { return Range(-1.f, 1.f); }
    float Gauss();                    // mean 0, deviation 1
private:
    uint64_t state;
};

// The seed of one take of a recipe: take 0 keeps the recipe's own seed.
inline uint64_t TakeSeed(uint64_t seed, int take) { return seed + 7919ull * uint64_t(take); }

int Samples(double seconds);
Buffer Silence(double seconds);
// Adds src into dst starting at a time, growing dst when src runs past its end.
void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1.f);
void Scale(Buffer& b, float gain);
void ApplyEnvelope(Buffer& b, const Curve& env);

// ---- envelopes (value at time t)
float ExpDecay(float t, float t60);                   // 1 at 0, -60 dB at t60
float AttackDecay(float t, float attack, float t60);  // smooth rise, then exponential fall
float Segment(float t, float t0, float t1, float v0, float v1);  // linear between two times, held outside
float SmoothStep(float t, float t0, float t1);        // 0 before t0, 1 after t1

// ---- oscillators
enum class Wave { Sine, Saw, Square, Triangle };
// Band-limited oscillator with a frequency that may change over time.
Buffer Tone(double seconds, const Curve& freq, Wave wave = Wave::Sine, float phase = 0.f);
// Two-operator FM: carrier at freq, modulator at freq*ratio, modulation index over time.
Buffer Fm(double seconds, const Curve& freq, float ratio, const Curve& index);

// ---- noise
Buffer WhiteNoise(double seconds, Rng& rng);
Buffer PinkNoise(double seconds, Rng& rng);
Buffer BrownNoise(double seconds, Rng& rng);

// ---- filters
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
    float Process(float x) {
        float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    void SetLowpass(float freq, float q);
    void SetHighpass(float freq, float q);
    void SetBandpass(float freq, float q);  // 0 dB at the centre
    void SetPeak(float freq, float q, float gainDb);
};
enum class Filter { Lowpass, Highpass, Bandpass };
void ApplyFilter(Buffer& b, Filter kind, float freq, float q = 0.707f);
// Cutoff following a curve over time (coefficients refreshed every few samples).
void ApplySweep(Buffer& b, Filter kind, const Curve& freq, float q = 0.707f);
void ApplyPeak(Buffer& b, float freq, float q, float gainDb);
// Parallel resonant bandpasses (a body or cavity), each with its own gain.
struct Resonance { float freq, q, gain; };
Buffer Resonate(const Buffer& in, const std::vector<Resonance>& bank);

// ---- modal synthesis: a struck object as damped sinusoids
struct Mode { float freq; float t60; float amp; };
// attack (seconds) softens the strike: a hard object near 0.0002, a soft mallet 0.003.
Buffer Strike(const std::vector<Mode>& modes, double seconds, float attack = 0.0003f);
// A strike whose mode frequencies are spread at random by +-spread (relative), for variety.
std::vector<Mode> Detune(std::vector<Mode> modes, float spread, Rng& rng);

// ---- shaping
void Saturate(Buffer& b, float drive);  // tanh soft clip, gain-compensated
void FadeIn(Buffer& b, double seconds);
void FadeOut(Buffer& b, double seconds);
void RemoveDc(Buffer& b);               // 20 Hz high-pass
float Peak(const Buffer& b);

}  // namespace audiogen
