/*
 * Builds impacts, friction, crackles and bubbles from the Dsp primitives. Some functions return a
 * finished sound, while others supply parts: ImpulseTrain and Friction make excitations,
 * ObjectModes describes a body as a list of modes, and ModalFilter lets an excitation ring through
 * such a list. CloseLoop and MixWrapped turn material into seamless loops. Randomness comes from
 * the caller's Rng, which each draw advances, so adding, removing or reordering draws changes what
 * follows for the same seed.
 */
#include "tools/audiogen/SoundKit.h"

#include <algorithm>
#include <cmath>

namespace audiogen {

Buffer NoiseBurst(Rng& rng, double seconds, Filter kind, float freq, float q, float attack, float t60) {
    Buffer b = WhiteNoise(seconds, rng);
    ApplyFilter(b, kind, freq, q);
    // Shaping after the filter also makes the filter's own onset follow the attack; seconds sets
    // the length and t60 the decay within it.
    ApplyEnvelope(b, [=](float t) { return AttackDecay(t, attack, t60); });
    return b;
}

Buffer Thump(float f0, float f1, float dropTime, double seconds, float t60) {
    // The pitch starts at f0 and settles towards f1: from 120 to 50 Hz with a dropTime of 0.05 s,
    // it is near 76 Hz after 0.05 s.
    Buffer b = Tone(seconds, [=](float t) { return f1 + (f0 - f1) * std::exp(-t / dropTime); });
    ApplyEnvelope(b, [=](float t) { return AttackDecay(t, 0.002f, t60); });
    return b;
}

// The partials are not whole multiples of base, which gives the metallic colour, and the higher
// ones are quieter and die sooner.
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
            // At least one pulse per second, which keeps the gap finite when the curve falls to
            // zero.
            float r = std::max(rate(t), 1.f);
            // At rate 50 and jitter 0.2 the gap lies between 16 and 24 ms.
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
        // Exponential gaps averaging 1 / perSecond make the ticks independent of one another: at
        // 10 per second a draw of 0.5 gives 0.069 s. The floor avoids the logarithm of zero, and
        // perSecond must be positive for time to advance.
        t += -std::log(std::max(rng.Uniform(), 1e-6f)) / perSecond;
        if (t >= seconds) break;
        // Squaring favours quiet ticks, with a few loud ones among them.
        float amp = std::pow(rng.Uniform(), 2.f);
        Buffer tick = NoiseBurst(rng, 0.02, Filter::Bandpass, brightness * rng.Range(0.6f, 1.6f), 1.2f, 0.0002f,
                                 rng.Range(0.003f, 0.012f));
        MixInto(b, tick, t, amp);
    }
    // A tick near the end makes MixInto grow the buffer, so the extra tail is cut off.
    b.resize(size_t(Samples(seconds)));
    return b;
}

}  // namespace audiogen

namespace audiogen {

// Pitch falls as size grows: metal of 0.3 m has its fundamental at 500 Hz and a t60 of 0.9 s, and
// its second mode at 796.5 Hz dies in about 0.75 s. In each table ratios and amps must have equal
// lengths.
std::vector<Mode> ObjectModes(Material material, float sizeMetres) {
    struct MaterialModes {
        float hzMetre;  // fundamental times size
        float t60;      // seconds, of the fundamental
        float damping;  // how much faster the higher modes die
        std::vector<float> ratios, amps;
    };
    static const MaterialModes wood{95.f, 0.09f, 1.2f, {1.f, 2.31f, 3.87f, 5.6f, 7.9f}, {1.f, 0.55f, 0.35f, 0.2f, 0.1f}};
    static const MaterialModes metal{150.f, 0.9f, 0.35f, {1.f, 1.593f, 2.135f, 2.917f, 3.598f, 4.95f}, {1.f, 0.7f, 0.5f, 0.35f, 0.25f, 0.12f}};
    static const MaterialModes glass{210.f, 1.4f, 0.25f, {1.f, 2.32f, 4.25f, 6.63f, 9.38f}, {1.f, 0.6f, 0.35f, 0.2f, 0.1f}};
    static const MaterialModes plastic{160.f, 0.03f, 1.5f, {1.f, 1.71f, 2.56f, 3.9f}, {1.f, 0.6f, 0.4f, 0.2f}};
    const MaterialModes& s = material == Material::Wood ? wood : material == Material::Metal ? metal : material == Material::Glass ? glass : plastic;
    const float size = std::max(sizeMetres, 0.005f);
    const float f0 = s.hzMetre / size;
    // small things ring shorter in air; big panels a little longer
    const float t60 = s.t60 * std::clamp(std::sqrt(size / 0.3f), 0.35f, 2.5f);
    std::vector<Mode> modes;
    for (size_t i = 0; i < s.ratios.size(); ++i) {
        float f = f0 * s.ratios[i];
        // The ratios ascend, so all later modes would be too high as well. If the fundamental
        // itself is over the limit, as for very small objects, the list comes back empty.
        if (f > 18000.f) break;
        modes.push_back({f, t60 / (1.f + s.damping * (s.ratios[i] - 1.f)), s.amps[i]});
    }
    return modes;
}

// Runs one two-pole resonator per mode and sums them. The output is as long as the excitation, so
// the excitation needs trailing silence for the ringing to be heard out.
Buffer ModalFilter(const Buffer& excitation, const std::vector<Mode>& modes) {
    Buffer out(excitation.size(), 0.f);
    for (const Mode& m : modes) {
        if (m.freq >= 0.45f * RATE) continue;
        // 6.9078 is ln 1000, so r shrinks the ringing by 60 dB over t60 seconds, which must be
        // positive.
        double w = 2.0 * PI * m.freq / RATE, r = std::exp(-6.9078 / (m.t60 * RATE));
        // The sin(w) factor cancels the resonator's own gain, so a unit impulse rings at about
        // m.amp whatever the frequency.
        double c1 = 2.0 * r * std::cos(w), c2 = r * r, g = m.amp * std::sin(w), y1 = 0, y2 = 0;
        for (size_t i = 0; i < excitation.size(); ++i) {
            double y = c1 * y1 - c2 * y2 + g * excitation[i];
            out[i] += float(y);
            y2 = y1;
            y1 = y;
        }
    }
    return out;
}

Buffer ImpulseTrain(Rng& rng, double seconds, const std::vector<float>& times, const std::vector<float>& amps) {
    Buffer b = Silence(seconds);
    for (size_t k = 0; k < times.size(); ++k) {
        size_t at = size_t(Samples(times[k]));
        float a = k < amps.size() ? amps[k] : 1.f;
        // Each hit is a click of 24 samples, about half a millisecond, cut at the buffer's end;
        // overlapping hits add up.
        for (size_t i = 0; i < 24 && at + i < b.size(); ++i) {
            float knock = i == 0 ? 1.f : i == 1 ? -0.6f : 0.f;
            b[at + i] += a * (knock + 0.08f * rng.Bipolar() * std::exp(-float(i) / 6.f));
        }
    }
    return b;
}

Buffer Friction(Rng& rng, double seconds, const Curve& speed, float grainRate) {
    Buffer b = Silence(seconds);
    double next = 0;
    Biquad smooth;
    smooth.SetLowpass(2500.f, 0.7f);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / RATE, v = std::clamp(speed(t), 0.f, 1.f);
        float x = 0.25f * v * rng.Bipolar();  // the rub itself
        if (v > 0.02f && t >= next) {
            x += v * (0.6f + 0.4f * rng.Uniform());  // a slip
            // Faster motion brings denser slips: with grainRate 100 and v 0.7 the gap is 6 to 14
            // ms.
            next = t + (1.0 / (grainRate * (0.3 + v))) * (0.6 + 0.8 * rng.Uniform());
        }
        b[i] = smooth.Process(x);
    }
    return b;
}

Buffer Bubbles(Rng& rng, double seconds, float perSecond, float minHz, float maxHz) {
    Buffer b = Silence(seconds);
    for (double t = 0; t < seconds; t += -std::log(std::max(rng.Uniform(), 1e-6f)) / perSecond) {
        // Spreads pitches evenly by ratio, so a draw of 0.5 between 400 and 1600 Hz gives 800;
        // minHz must be above zero.
        float f0 = minHz * std::pow(maxHz / minHz, rng.Uniform());
        // About 40 cycles of the starting pitch, within limits: 800 Hz lasts 0.05 s. The pitch
        // climbs to 2.5 times f0 by the end.
        float len = std::clamp(40.f / f0, 0.012f, 0.09f);
        Buffer bubble = Tone(len, [=](float x) { return f0 * (1.f + 1.5f * x / len); });
        ApplyEnvelope(bubble, [=](float x) { return AttackDecay(x, 0.001f, len); });
        MixInto(b, bubble, t, 0.2f + 0.8f * rng.Uniform());
    }
    b.resize(size_t(Samples(seconds)));
    return b;
}

// Fades the samples after n into the start, so the loop opens on longer[n], the natural successor
// of its last sample longer[n - 1]. The sine and cosine weights keep the power steady for
// unrelated material. It needs n + fade input samples for a full crossfade, and fade must not
// exceed n, because the first branch writes loop[i] for i below fade.
Buffer CloseLoop(const Buffer& longer, size_t n, size_t fade) {
    Buffer loop(n, 0.f);
    for (size_t i = 0; i < n + fade && i < longer.size(); ++i) {
        float v = longer[i];
        if (i < fade) {
            loop[i] += v * std::sin(0.5f * PI * float(i) / float(fade));
        } else if (i < n) {
            loop[i] += v;
        } else {
            loop[i - n] += v * std::cos(0.5f * PI * float(i - n) / float(fade));
        }
    }
    return loop;
}

void MixWrapped(Buffer& loop, const Buffer& event, double atSeconds, float gain) {
    if (loop.empty()) return;
    size_t start = size_t(Samples(atSeconds));
    // The tail wraps to the front: in a loop of 1000 samples, an event starting at 900 puts its
    // sample 100 at index 0.
    for (size_t i = 0; i < event.size(); ++i) loop[(start + i) % loop.size()] += gain * event[i];
}

}  // namespace audiogen
