// Ambience beds, one per level: twelve seconds that loop without a seam. Continuous layers
// (hum, air, rain) run a second past the end and are crossfaded into the start; hums are
// whole cycles of the loop; events (drips, creaks, crickets) wrap round the end.
#include <algorithm>
#include <cmath>

#include "tools/audiogen/SoundKit.h"
#include "tools/audiogen/Sounds.h"

namespace audiogen {

namespace {

constexpr double LOOP = 12.0, FADE = 1.0;

size_t LoopFrames() { return size_t(Samples(LOOP)); }

// A noise layer shaped by a filter, closed into the loop.
Buffer NoiseLayer(Rng& rng, Buffer (*noise)(double, Rng&), Filter kind, float freq, float q) {
    Buffer b = noise(LOOP + FADE, rng);
    ApplyFilter(b, kind, freq, q);
    return CloseLoop(b, LoopFrames(), size_t(Samples(FADE)));
}

// Mains hum: harmonics of 50 Hz (whole cycles of the loop), the odd ones strongest as in a
// transformer, with a slow beat of a slightly detuned pair that is also periodic in the loop.
Buffer Hum(float base, const std::vector<float>& harmonics) {
    Buffer b(LoopFrames(), 0.f);
    for (size_t h = 0; h < harmonics.size(); ++h) {
        const double f = base * double(h + 1);
        const double beat = 1.0 / LOOP * double(h + 1);  // whole beats per loop
        for (size_t i = 0; i < b.size(); ++i) {
            double t = double(i) / RATE;
            b[i] += float(harmonics[h] * std::sin(2 * PI * f * t) * (0.85 + 0.15 * std::cos(2 * PI * beat * t)));
        }
    }
    return b;
}

// A slow swell in [0, 1] that repeats with the loop (wind gusts, far traffic).
Curve LoopSwell(Rng& rng, int perLoop) {
    std::vector<float> phase, amp;
    for (int k = 1; k <= 3; ++k) {
        phase.push_back(rng.Range(0.f, 2.f * PI));
        amp.push_back(rng.Range(0.3f, 1.f) / float(k));
    }
    return [=](float t) {
        float v = 0, norm = 0;
        for (size_t k = 0; k < phase.size(); ++k) {
            v += amp[k] * std::sin(2.f * PI * float(perLoop * int(k + 1)) * t / float(LOOP) + phase[k]);
            norm += amp[k];
        }
        return 0.5f + 0.5f * v / norm;
    };
}

// A drop falling into water (or on enamel): the plink is the bubble the drop traps.
Buffer Drip(Rng& rng, float pitch) {
    Buffer d = Silence(0.15);
    float f0 = pitch * rng.Range(0.85f, 1.2f);
    Buffer ring = Tone(0.08, [=](float x) { return f0 * (1.f + 2.5f * x / 0.08f); });
    ApplyEnvelope(ring, [](float x) { return AttackDecay(x, 0.0008f, 0.06f); });
    MixInto(d, ring, 0.0, 0.8f);
    MixInto(d, NoiseBurst(rng, 0.02, Filter::Bandpass, 3000, 1.f, 0.0002f, 0.006f), 0.0, 0.3f);
    return d;
}

// Rain on a window pane: many small hits through the glass's modes, over a wash of noise.
Buffer Rain(Rng& rng, float perSecond) {
    Buffer b(LoopFrames(), 0.f);
    std::vector<Mode> pane = ObjectModes(Material::Glass, 1.2f);
    for (Mode& m : pane) m.t60 = 0.02f;
    for (double t = 0; t < LOOP; t += -std::log(std::max(rng.Uniform(), 1e-6f)) / perSecond) {
        Buffer hit = NoiseBurst(rng, 0.02, Filter::Bandpass, rng.Range(2000.f, 7000.f), 1.f, 0.0002f, rng.Range(0.002f, 0.01f));
        MixWrapped(b, hit, t, 0.1f + 0.4f * std::pow(rng.Uniform(), 2.f));
    }
    Buffer wash = NoiseLayer(rng, PinkNoise, Filter::Bandpass, 2500, 0.5f);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.15f * wash[i];
    return b;
}

void Add(Buffer& dst, const Buffer& src, float gain) {
    for (size_t i = 0; i < dst.size() && i < src.size(); ++i) dst[i] += gain * src[i];
}

}  // namespace

Buffer MakeAmbYard(int take) {
    Rng rng(TakeSeed(601, take));
    // a yard at dusk: the town far away (a low rumble that swells), wind in the hedges, and
    // crickets chirping in threes at 4.6 kHz
    Buffer bed = NoiseLayer(rng, BrownNoise, Filter::Lowpass, 180, 0.7f);
    Curve swell = LoopSwell(rng, 2);
    for (size_t i = 0; i < bed.size(); ++i) bed[i] *= 0.5f + 0.5f * swell(float(i) / RATE);
    Buffer wind = NoiseLayer(rng, PinkNoise, Filter::Bandpass, 700, 0.6f);
    Curve gust = LoopSwell(rng, 3);
    for (size_t i = 0; i < wind.size(); ++i) wind[i] *= gust(float(i) / RATE) * gust(float(i) / RATE);
    Add(bed, wind, 0.25f);
    for (double t = 0; t < LOOP; t += 0.6 + 0.9 * rng.Uniform()) {
        float f = rng.Range(4400.f, 4800.f), gain = rng.Range(0.01f, 0.03f);
        for (int k = 0; k < 3; ++k) {
            Buffer chirp = Tone(0.018, [=](float) { return f; });
            ApplyEnvelope(chirp, [](float x) { return std::sin(PI * std::min(x / 0.018f, 1.f)); });
            MixWrapped(bed, chirp, t + 0.03 * k, gain);
        }
    }
    return bed;
}

Buffer MakeAmbKitchen(int take) {
    Rng rng(TakeSeed(602, take));
    // a kitchen at night: the fridge's compressor hum (50 Hz and its harmonics) with the
    // rattle of its housing, and the faint air of the room
    Buffer bed = Hum(50.f, {0.5f, 1.f, 0.45f, 0.3f, 0.12f, 0.08f});
    Buffer rattle = NoiseLayer(rng, WhiteNoise, Filter::Bandpass, 1200, 3.f);
    Buffer hum = Hum(100.f, {1.f});
    for (size_t i = 0; i < rattle.size(); ++i) rattle[i] *= 0.5f + 0.5f * hum[i];
    Add(bed, rattle, 0.05f);
    Add(bed, NoiseLayer(rng, PinkNoise, Filter::Lowpass, 900, 0.7f), 0.05f);
    return bed;
}

Buffer MakeAmbRain(int take) {
    Rng rng(TakeSeed(603, take));
    // a living room with rain on its window: drops on the pane and a soft wash, the low roar of
    // the shower outside
    Buffer bed = Rain(rng, 140.f);
    Add(bed, NoiseLayer(rng, BrownNoise, Filter::Lowpass, 400, 0.7f), 0.3f);
    return bed;
}

Buffer MakeAmbWorkshop(int take) {
    Rng rng(TakeSeed(604, take));
    // a study beside a workshop: a fluorescent tube buzzing at 100 Hz, the room's air, a board
    // creaking now and then
    Buffer bed = Hum(100.f, {0.3f, 0.5f, 0.35f, 0.25f, 0.15f, 0.1f, 0.06f});
    Add(bed, NoiseLayer(rng, PinkNoise, Filter::Lowpass, 600, 0.7f), 0.2f);
    for (double t = 1.5; t < LOOP; t += 3.5 + 2.0 * rng.Uniform()) {
        Buffer creak = StickSlip(rng, 0.3, [](float x) { return 60.f + 80.f * x; }, 0.1f, {{480, 10, 1.f}, {960, 9, 0.5f}});
        ApplyEnvelope(creak, [](float x) { return std::sin(PI * std::min(x / 0.3f, 1.f)); });
        MixWrapped(bed, creak, t, 0.08f);
    }
    return bed;
}

Buffer MakeAmbFlood(int take) {
    Rng rng(TakeSeed(605, take));
    // a flooded room: water lapping against the walls (slow swells of low noise), the burst
    // pipe dripping into the pool at an uneven pace
    Buffer bed = NoiseLayer(rng, BrownNoise, Filter::Lowpass, 350, 0.9f);
    Curve lap = LoopSwell(rng, 5);
    for (size_t i = 0; i < bed.size(); ++i) bed[i] *= 0.3f + 0.7f * lap(float(i) / RATE);
    for (double t = 0.2; t < LOOP; t += 0.5 + 0.9 * rng.Uniform()) MixWrapped(bed, Drip(rng, 900.f), t, rng.Range(0.15f, 0.35f));
    Buffer bubbles = Bubbles(rng, LOOP, 4.f, 300.f, 900.f);
    Add(bed, bubbles, 0.08f);
    return bed;
}

Buffer MakeAmbWashroom(int take) {
    Rng rng(TakeSeed(606, take));
    // a washroom: a tap dripping into the basin (higher, on enamel) every second or so, the
    // pipes' faint hiss
    Buffer bed = NoiseLayer(rng, WhiteNoise, Filter::Bandpass, 3500, 0.7f);
    Scale(bed, 0.05f);
    Add(bed, NoiseLayer(rng, BrownNoise, Filter::Lowpass, 200, 0.7f), 0.2f);
    for (double t = 0.4; t < LOOP; t += 0.9 + 0.5 * rng.Uniform()) MixWrapped(bed, Drip(rng, 1600.f), t, rng.Range(0.2f, 0.35f));
    return bed;
}

Buffer MakeAmbHum(int take) {
    Rng rng(TakeSeed(607, take));
    // rooms with live sockets: a transformer buzz (odd harmonics of 50 Hz) and a ventilation
    // fan's steady air
    Buffer bed = Hum(50.f, {0.6f, 0.15f, 0.5f, 0.1f, 0.3f, 0.05f, 0.15f});
    Add(bed, NoiseLayer(rng, PinkNoise, Filter::Bandpass, 500, 0.5f), 0.3f);
    return bed;
}

Buffer MakeAmbOffice(int take) {
    Rng rng(TakeSeed(608, take));
    // an office above a town: traffic far away (a rumble that swells and fades), the air of
    // the building's vents
    Buffer bed = NoiseLayer(rng, BrownNoise, Filter::Lowpass, 250, 0.7f);
    Curve swell = LoopSwell(rng, 2);
    for (size_t i = 0; i < bed.size(); ++i) bed[i] *= 0.4f + 0.6f * swell(float(i) / RATE);
    Add(bed, NoiseLayer(rng, PinkNoise, Filter::Bandpass, 1000, 0.5f), 0.12f);
    return bed;
}

Buffer MakeAmbParlour(int take) {
    Rng rng(TakeSeed(609, take));
    // a cold parlour: wind round the old house (a moaning band that rises and falls) and the
    // timbers creaking
    Buffer wind = NoiseLayer(rng, PinkNoise, Filter::Bandpass, 450, 2.f);
    Curve gust = LoopSwell(rng, 2);
    for (size_t i = 0; i < wind.size(); ++i) wind[i] *= 0.2f + 0.8f * gust(float(i) / RATE);
    Buffer bed = NoiseLayer(rng, BrownNoise, Filter::Lowpass, 150, 0.7f);
    Add(bed, wind, 1.f);
    for (double t = 2.0; t < LOOP; t += 4.0 + 2.0 * rng.Uniform()) {
        Buffer creak = StickSlip(rng, 0.4, [](float x) { return 40.f + 50.f * x; }, 0.1f, {{320, 10, 1.f}, {650, 9, 0.5f}});
        ApplyEnvelope(creak, [](float x) { return std::sin(PI * std::min(x / 0.4f, 1.f)); });
        MixWrapped(bed, creak, t, 0.12f);
    }
    return bed;
}

Buffer MakeAmbNightKitchen(int take) {
    Rng rng(TakeSeed(610, take));
    // the last kitchen: a smaller fridge humming higher, a clock ticking each second (whole
    // seconds: twelve ticks per loop), the town far away
    Buffer bed = Hum(60.f, {0.3f, 0.8f, 0.3f, 0.15f});
    Add(bed, NoiseLayer(rng, BrownNoise, Filter::Lowpass, 200, 0.7f), 0.25f);
    for (int k = 0; k < int(LOOP); ++k) {
        Buffer tick = ModalFilter(ImpulseTrain(rng, 0.06, {0.f}, {1.f}), ObjectModes(Material::Metal, 0.03f));
        ApplyEnvelope(tick, [](float x) { return ExpDecay(x, 0.04f); });
        MixWrapped(bed, tick, k + 0.25, k % 2 ? 0.05f : 0.06f);
    }
    return bed;
}

}  // namespace audiogen
