/*
 * Combines the generators and filters of Dsp into ready-made ingredients for recipes. Most return
 * a finished Buffer, but MetalModes and WoodModes only return mode lists, to be passed to Strike,
 * optionally through Detune. Functions given an Rng draw from the caller's sequence, so their
 * order within a recipe matters.
 */
#include "tools/audiogen/SoundKit.h"

#include <cmath>

namespace audiogen {

Buffer NoiseBurst(Rng& rng, double seconds, Filter kind, float freq, float q, float attack, float t60) {
    Buffer b = WhiteNoise(seconds, rng);
    ApplyFilter(b, kind, freq, q);
    // Comes after the filter so that the filter's ringing is faded too.
    ApplyEnvelope(b, [=](float t) { return AttackDecay(t, attack, t60); });
    return b;
}

Buffer Thump(float f0, float f1, float dropTime, double seconds, float t60) {
    // dropTime is a time constant, not the length of the fall: from 260 to 170 Hz with 0.01 s, the
    // pitch is still about 203 Hz at 0.01 s.
    Buffer b = Tone(seconds, [=](float t) { return f1 + (f0 - f1) * std::exp(-t / dropTime); });
    ApplyEnvelope(b, [=](float t) { return AttackDecay(t, 0.002f, t60); });
    return b;
}

std::vector<Mode> MetalModes(float base, float t60) {
    return {{base, t60, 1.f},
            {base * 1.593f, t60 * 0.8f, 0.7f},
            {base * 2.135f, t60 * 0.6f, 0.5f},
            {base * 2.917f, t60 * 0.45f, 0.35f},
            {base * 3.598f, t60 * 0.3f, 0.2f}};
}

std::vector<Mode> WoodModes(float base, float t60) {
    return {{base, t60, 1.f},
            {base * 2.31f, t60 * 0.7f, 0.6f},
            {base * 3.87f, t60 * 0.45f, 0.35f},
            {base * 5.6f, t60 * 0.3f, 0.2f}};
}

Buffer StickSlip(Rng& rng, double seconds, const Curve& rate, float jitter, const std::vector<Resonance>& body) {
    Buffer pulses(size_t(Samples(seconds)), 0.f);
    double next = 0;
    for (size_t i = 0; i < pulses.size(); ++i) {
        float t = float(i) / RATE;
        if (t >= next) {
            pulses[i] = 1.f + 0.3f * rng.Bipolar();
            float r = std::max(rate(t), 1.f);
            // A jitter below 1 keeps the gap positive. At rate 20 and jitter 0.2, pulses come 40
            // to 60 ms apart.
            next = t + (1.0 / r) * (1.0 + jitter * rng.Bipolar());
        }
    }
    Buffer out = Resonate(pulses, body);
    Scale(out, 1.f / (Peak(out) + 1e-6f));  // resonances this narrow pass little: bring to full scale
    return out;
}

Buffer Crackle(Rng& rng, double seconds, float perSecond, float brightness) {
    Buffer b(size_t(Samples(seconds)), 0.f);
    double t = 0;
    while (true) {
        // Exponential gaps averaging 1 / perSecond; the floor keeps the logarithm finite when the
        // draw is 0.
        t += -std::log(std::max(rng.Uniform(), 1e-6f)) / perSecond;
        if (t >= seconds) break;
        // Squaring favours quiet ticks: half of them fall below 0.25.
        float amp = std::pow(rng.Uniform(), 2.f);
        Buffer tick = NoiseBurst(rng, 0.02, Filter::Bandpass, brightness * rng.Range(0.6f, 1.6f), 1.2f, 0.0002f,
                                 rng.Range(0.003f, 0.012f));
        MixInto(b, tick, t, amp);
    }
    // A tick near the end makes MixInto grow b, so its tail is cut to restore the requested
    // length.
    b.resize(size_t(Samples(seconds)));
    return b;
}

}  // namespace audiogen
