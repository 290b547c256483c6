// Machines: the main switch, the water valve, the chainsaw, the drill, the typewriter.
#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/audiogen/SoundKit.h"
#include "tools/audiogen/Sounds.h"

namespace audiogen {

// A motor at a frequency that follows a curve: saw with a sub-octave, through its housing.
static Buffer Motor(double seconds, const Curve& freq, const std::vector<Resonance>& housing, float drive) {
    Buffer saw = Tone(seconds, freq, Wave::Saw);
    // The sub-octave runs at half of freq at every instant, so it glides with the saw. Both
    // buffers last the same number of seconds, which the index shared in the next loop relies on.
    Buffer sub = Tone(seconds, [&](float t) { return 0.5f * freq(t); }, Wave::Square);
    for (size_t i = 0; i < saw.size(); ++i) saw[i] = 0.7f * saw[i] + 0.3f * sub[i];
    Buffer body = Resonate(saw, housing);
    // A quarter of the unfiltered mix goes back in so the tone between the housing's resonances
    // survives. It is added before Saturate, so both paths are driven together.
    for (size_t i = 0; i < body.size(); ++i) body[i] += 0.25f * saw[i];
    Saturate(body, drive);
    return body;
}

// Slow random wobble in [-1, 1] (load on a motor, a hand's unsteadiness).
static Curve Wobble(Rng& rng, double seconds, float rate) {
    // The returned curve outlives this call, so it holds the points through a shared pointer, and
    // its copies read the same points.
    auto points = std::make_shared<std::vector<float>>();
    // One point per step plus spares: 3.05 s at rate 5 gives 18 points, while t = 3.05 reads only
    // points 15 and 16. There are at least three for a non-negative length, so size() - 2 below
    // cannot wrap.
    for (int i = 0; i <= int(seconds * rate) + 2; ++i) points->push_back(rng.Bipolar());
    return [points, rate](float t) {
        float x = t * rate;
        // Times outside the points hold the first or last value, so a caller that reads the curve
        // faster than real time never indexes past the end.
        size_t i = std::min(size_t(std::max(x, 0.f)), points->size() - 2);
        // The smoothstep weight has zero slope at each point, so neighbouring segments join
        // without a kink, and the blend never leaves the range of its two points.
        float f = std::clamp(x - float(i), 0.f, 1.f), s = f * f * (3 - 2 * f);
        return (*points)[i] * (1 - s) + (*points)[i + 1] * s;
    };
}

Buffer MakeLazha(int take) {
    // Layers draw from this one generator in turn, so adding, removing or reordering a random call
    // changes the layers after it.
    Rng rng(TakeSeed(301, take));
    Buffer out = Silence(1.25);
    // the lever is pulled against its spring, slams home with a heavy metal clack and an arc,
    // and the room's power comes on with a short mains hum
    Buffer travel = StickSlip(rng, 0.24, [](float t) { return 180.f + 500.f * t; }, 0.2f, {{1900, 4, 1.f}, {3100, 5, 0.5f}});
    ApplyEnvelope(travel, [](float t) { return SmoothStep(t, 0.f, 0.08f); });
    // The travel ends at 0.03 + 0.24 = 0.27 s, just ahead of the impact. It is not placed relative
    // to hit, so moving one means moving the other.
    MixInto(out, travel, 0.03, 0.35f);
    const double hit = 0.28;
    // The modulation falls from 5 to about 0.4 within 0.1 s, so the clang starts harsh and settles
    // towards a plainer tone.
    Buffer clang = Fm(0.5, [](float) { return 420.f; }, 1.41f, [](float t) { return 5.f * std::exp(-t * 25.f); });
    ApplyEnvelope(clang, [](float t) { return AttackDecay(t, 0.0005f, 0.25f); });
    MixInto(out, clang, hit, 0.45f);
    MixInto(out, Strike(Detune(MetalModes(960, 0.25f), 0.02f, rng), 0.5, 0.0002f), hit, 0.6f);
    MixInto(out, Thump(110, 60, 0.02f, 0.3, 0.15f), hit, 0.8f);
    MixInto(out, NoiseBurst(rng, 0.05, Filter::Highpass, 2000, 0.7f, 0.0002f, 0.02f), hit, 0.6f);
    MixInto(out, Crackle(rng, 0.16, 160, 4500), hit + 0.005, 0.6f);
    Buffer hum = Tone(0.85, [](float) { return 100.f; }, Wave::Saw);
    ApplyFilter(hum, Filter::Lowpass, 700, 0.7f);
    ApplyEnvelope(hum, [](float t) { return SmoothStep(t, 0.f, 0.03f) * ExpDecay(t, 0.9f); });
    MixInto(out, hum, hit + 0.02, 0.35f);
    return out;
}

Buffer MakeLashuizha(int take) {
    Rng rng(TakeSeed(302, take));
    Buffer out = Silence(3.7);
    // the valve wheel squeals round, the gate clunks open, water rushes out with bubbles
    Buffer squeal = StickSlip(rng, 0.6, [](float t) { return 70.f + 40.f * std::sin(PI * t / 0.6f); }, 0.05f,
                              {{1150, 25, 1.f}, {2310, 20, 0.6f}, {3480, 15, 0.3f}});
    ApplyEnvelope(squeal, [](float t) { return SmoothStep(t, 0.f, 0.1f) * (1.f - SmoothStep(t, 0.45f, 0.6f)); });
    MixInto(out, squeal, 0.0, 0.3f);
    MixInto(out, Strike(Detune(MetalModes(520, 0.2f), 0.02f, rng), 0.4, 0.0005f), 0.6, 0.5f);
    MixInto(out, Thump(95, 55, 0.02f, 0.3, 0.15f), 0.6, 0.6f);
    // The flow ends at 0.62 + 3.05 = 3.67 s, just inside the 3.7 s buffer.
    const double flowStart = 0.62, flowLen = 3.05;
    // Rush, gurgle and bubbles all follow this curve, so the water rises and dies away as one.
    Curve swell = [=](float t) { return SmoothStep(t, 0.f, 0.25f) * (1.f - SmoothStep(t, 1.6f, float(flowLen))); };
    Curve wob = Wobble(rng, flowLen, 6.f);
    Buffer rush = PinkNoise(flowLen, rng);
    ApplySweep(rush, Filter::Bandpass, [&](float t) { return 1300.f + 500.f * wob(t); }, 0.6f);
    // Reading the wobble 1.7 times faster here keeps loudness from moving in lockstep with the
    // filter's centre, which uses the same curve.
    ApplyEnvelope(rush, [&](float t) { return swell(t) * (0.8f + 0.2f * wob(t * 1.7f)); });
    MixInto(out, rush, flowStart, 0.9f);
    Buffer gurgle = BrownNoise(flowLen, rng);
    ApplyFilter(gurgle, Filter::Lowpass, 220, 0.9f);
    ApplyEnvelope(gurgle, swell);
    MixInto(out, gurgle, flowStart, 0.8f);
    // bubbles: short sines whose pitch rises as they break the surface
    for (double t = 0.05; t < flowLen - 0.4; t += -std::log(std::max(rng.Uniform(), 1e-6f)) / 35.f) {
        // Gaps between bubbles are exponential, averaging 1/35 s; the 1e-6 floor avoids log(0) and
        // caps a gap near 0.39 s. Stopping 0.4 s early leaves room for the longest bubble, 0.07 s.
        float f0 = rng.Range(350.f, 1400.f), len = rng.Range(0.02f, 0.07f);
        // The pitch climbs with the square of elapsed time to four times f0, so 500 Hz ends at
        // 2000 Hz.
        Buffer bubble = Tone(len, [=](float x) { return f0 * (1.f + 3.f * x / len * x / len); });
        ApplyEnvelope(bubble, [=](float x) { return AttackDecay(x, 0.002f, len); });
        MixInto(out, bubble, flowStart + t, (0.1f + 0.3f * rng.Uniform()) * swell(float(t)));
    }
    return out;
}

Buffer MakeDianju(int take) {
    Rng rng(TakeSeed(303, take));
    Buffer out = Silence(3.1);
    // the chainsaw spins up, bites into the wood (pitch drops under load, chips fly), spins down
    const double len = 3.05;
    Curve load = Wobble(rng, len, 5.f);
    // Motor and chain both follow this curve. At t = 1 it gives 40 + 115 - 22 = 133 Hz, give or
    // take 5 for the load; by 3.05 s it has sunk to about 46 Hz.
    Curve freq = [=](float t) {
        float spin = 40.f + 115.f * SmoothStep(t, 0.f, 0.35f);
        float bite = 22.f * SmoothStep(t, 0.5f, 0.7f) * (1.f - SmoothStep(t, 2.3f, 2.45f));
        float down = 1.f - 0.7f * SmoothStep(t, 2.5f, 3.05f);
        return (spin - bite + 5.f * load(t)) * down;
    };
    Buffer motor = Motor(len, freq, {{820, 3, 1.f}, {1650, 4, 0.6f}, {2900, 5, 0.3f}}, 2.2f);
    ApplyEnvelope(motor, [](float t) { return SmoothStep(t, 0.f, 0.05f) * (1.f - SmoothStep(t, 2.7f, 3.05f)); });
    MixInto(out, motor, 0.0, 0.6f);
    Buffer chain = WhiteNoise(len, rng);
    ApplyFilter(chain, Filter::Bandpass, 3200, 1.f);
    Buffer rate = Tone(len, [&](float t) { return 4.f * freq(t); });
    // The chain noise pulses at four times the motor frequency; for rate within [-1, 1] the gain
    // stays between 0.2 and 1.
    for (size_t i = 0; i < chain.size(); ++i) chain[i] *= 0.6f + 0.4f * rate[i];
    ApplyEnvelope(chain, [](float t) { return SmoothStep(t, 0.1f, 0.4f) * (1.f - SmoothStep(t, 2.5f, 3.f)); });
    MixInto(out, chain, 0.0, 0.25f);
    Buffer cut = WhiteNoise(len, rng);
    ApplySweep(cut, Filter::Bandpass, [&](float t) { return 2200.f + 700.f * load(t * 2.f); }, 0.9f);
    Curve chips = Wobble(rng, len, 30.f);
    // This window tracks the bite in freq, so the cutting noise is heard while the pitch is pulled
    // down. Change the two together.
    ApplyEnvelope(cut, [&](float t) {
        return SmoothStep(t, 0.5f, 0.7f) * (1.f - SmoothStep(t, 2.25f, 2.45f)) * (0.6f + 0.4f * std::fabs(chips(t)));
    });
    MixInto(out, cut, 0.0, 0.5f);
    return out;
}

Buffer MakeDianzuan(int take) {
    Rng rng(TakeSeed(304, take));
    Buffer out = Silence(1.95);
    // cordless drill: motor whine with gear harmonics, spin-up, biting the screw, spin-down
    const double len = 1.9;
    Curve load = Wobble(rng, len, 8.f);
    // At t = 1 this is 60 + 330 - 60 = 330 Hz, give or take 8. Released from the screw it recovers
    // to about 390, then drops to a fifth of that.
    Curve freq = [=](float t) {
        float spin = 60.f + 330.f * SmoothStep(t, 0.f, 0.25f);
        float bite = 60.f * SmoothStep(t, 0.45f, 0.6f) * (1.f - SmoothStep(t, 1.2f, 1.3f));
        float down = 1.f - 0.8f * SmoothStep(t, 1.4f, 1.9f);
        return (spin - bite + 8.f * load(t)) * down;
    };
    Buffer motor = Motor(len, freq, {{1200, 4, 1.f}, {2500, 5, 0.5f}}, 1.6f);
    Buffer gear = Tone(len, [&](float t) { return 4.5f * freq(t); });
    // The gear tone joins after Motor's saturation, so it stays undistorted, but before the filter
    // and envelope, so it fades with the motor.
    for (size_t i = 0; i < gear.size(); ++i) motor[i] += 0.25f * gear[i];
    ApplyFilter(motor, Filter::Highpass, 150, 0.7f);
    ApplyEnvelope(motor, [](float t) { return SmoothStep(t, 0.f, 0.03f) * (1.f - SmoothStep(t, 1.5f, 1.9f)); });
    MixInto(out, motor, 0.0, 0.6f);
    // Eleven ticks, from 0.5 s to about 1.21 s, all within the bite.
    for (double t = 0.5; t < 1.25; t += 1.0 / 14.0)
        MixInto(out, Strike(Detune(MetalModes(2600, 0.02f), 0.05f, rng), 0.04, 0.0002f), t, 0.12f);
    Buffer grind = WhiteNoise(len, rng);
    ApplyFilter(grind, Filter::Bandpass, 3500, 1.2f);
    ApplyEnvelope(grind, [](float t) { return SmoothStep(t, 0.45f, 0.6f) * (1.f - SmoothStep(t, 1.2f, 1.3f)); });
    MixInto(out, grind, 0.0, 0.2f);
    return out;
}

// One key of a mechanical typewriter: key cap, type bar on the platen, escapement tick.
static Buffer TypeKey(Rng& rng, bool space) {
    Buffer k = Silence(0.09);
    // The space bar gets a single wooden thud; a letter gets a cap sound and then a sharper strike
    // 9 ms later. Both share the closing tick.
    if (space) {
        MixInto(k, Strike(Detune(WoodModes(240, 0.05f), 0.05f, rng), 0.08, 0.001f), 0.0, 0.7f);
        MixInto(k, NoiseBurst(rng, 0.04, Filter::Bandpass, 900, 1.f, 0.0005f, 0.02f), 0.0, 0.5f);
    } else {
        MixInto(k, NoiseBurst(rng, 0.03, Filter::Bandpass, 1200, 1.2f, 0.0003f, 0.012f), 0.0, 0.4f);
        MixInto(k, Strike(Detune({{1800, 0.02f, 1.f}, {2950, 0.015f, 0.6f}}, 0.05f, rng), 0.04, 0.0003f), 0.0, 0.25f);
        MixInto(k, NoiseBurst(rng, 0.02, Filter::Highpass, 2500, 0.8f, 0.0001f, 0.008f), 0.009, 0.9f);
        MixInto(k, Strike(Detune({{3500, 0.015f, 1.f}, {5200, 0.01f, 0.5f}, {900, 0.03f, 0.4f}}, 0.04f, rng), 0.05, 0.0001f),
                0.009, 0.5f);
    }
    MixInto(k, Strike(Detune({{6100, 0.008f, 1.f}, {4300, 0.01f, 0.5f}}, 0.05f, rng), 0.03, 0.0001f), 0.028, 0.15f);
    return k;
}

Buffer MakeDaziji(int take) {
    Rng rng(TakeSeed(305, take));
    Buffer out = Silence(2.6);
    // words of three to seven letters with a space between, at a brisk irregular pace
    double t = 0.0;
    while (t < 2.35) {
        int letters = 3 + int(rng.Uniform() * 5);
        // The time limit is tested here too, so a word may be cut short, yet its space still
        // follows.
        for (int i = 0; i < letters && t < 2.35; ++i) {
            MixInto(out, TypeKey(rng, false), t, 0.8f + 0.2f * rng.Uniform());
            t += 0.07 + 0.04 * rng.Uniform();
        }
        MixInto(out, TypeKey(rng, true), t, 0.8f);
        t += 0.12 + 0.06 * rng.Uniform();
    }
    // The last space starts at least 0.12 s before t and lasts 0.09 s, so trimming never clips it.
    // With t = 2.4 the result is 2.5 s; a late finish is padded with silence, up to 2.7 s.
    out.resize(size_t(Samples(std::min(t + 0.1, 2.7))), 0.f);
    return out;
}

}  // namespace audiogen
