// Interface feedback: keypad click, wrong-code buzzer, getting and using a prop, level solved.
#include <cmath>

#include "tools/audiogen/SoundKit.h"
#include "tools/audiogen/Sounds.h"

namespace audiogen {

static float NoteHz(int midi) { return 440.f * std::pow(2.f, float(midi - 69) / 12.f); }

// A glockenspiel-like bar: the free-bar partials 1 : 2.76 : 5.40 : 8.93.
static Buffer Glock(float f, double seconds, float t60) {
    return Strike({{f, t60, 1.f}, {f * 2.756f, t60 * 0.5f, 0.45f}, {f * 5.404f, t60 * 0.25f, 0.2f},
                   {f * 8.933f, t60 * 0.12f, 0.1f}},
                  seconds, 0.0004f);
}

// A marimba-like tuned bar: partials near 1 : 4 : 10, soft mallet.
static Buffer Marimba(float f, double seconds, float t60) {
    return Strike({{f, t60, 1.f}, {f * 3.99f, t60 * 0.3f, 0.35f}, {f * 9.9f, t60 * 0.12f, 0.1f}}, seconds, 0.0015f);
}

Buffer MakeButton(int take) {
    Rng rng(TakeSeed(101, take));
    Buffer out = Silence(0.13);
    // press: plastic cap hitting its stop, then the lighter release click; each take a key of
    // its own (a few per cent of pitch, a different release time)
    const float p = take == 0 ? 1.f : 1.f + rng.Range(-0.06f, 0.06f);
    MixInto(out, Strike(Detune({{2650 * p, 0.022f, 1.f}, {4150 * p, 0.016f, 0.6f}, {6350 * p, 0.01f, 0.3f}, {1250 * p, 0.03f, 0.35f}},
                               take == 0 ? 0.f : 0.02f, rng),
                        0.06),
            0.0);
    MixInto(out, NoiseBurst(rng, 0.02, Filter::Highpass, 2500, 0.7f, 0.0002f, 0.006f), 0.0, 0.5f);
    MixInto(out, Thump(260 * p, 170, 0.01f, 0.05, 0.03f), 0.0, 0.3f);
    const double release = take == 0 ? 0.062 : 0.05 + 0.025 * rng.Uniform();
    MixInto(out, Strike({{3100 * p, 0.014f, 1.f}, {4900 * p, 0.01f, 0.5f}}, 0.04), release, 0.35f);
    return out;
}

Buffer MakeError(int take) {
    Rng rng(TakeSeed(102, take));
    Buffer out = Silence(0.5);
    // two short rasping buzzes: a detuned pair of saws through a nasal band
    for (int k = 0; k < 2; ++k) {
        const double start = k * 0.21, len = 0.16;
        const float f = k == 0 ? 196.f : 174.6f;
        Buffer a = Tone(len, [=](float) { return f; }, Wave::Saw);
        Buffer b = Tone(len, [=](float) { return f * 1.059f; }, Wave::Square);
        for (size_t i = 0; i < a.size(); ++i) a[i] = 0.6f * a[i] + 0.4f * b[i];
        ApplyFilter(a, Filter::Lowpass, 2200, 0.9f);
        ApplyPeak(a, 900, 2.f, 6.f);
        ApplyEnvelope(a, [=](float t) {
            float tremolo = 0.85f + 0.15f * std::sin(2.f * PI * 28.f * t);
            return SmoothStep(t, 0.f, 0.008f) * (1.f - SmoothStep(t, float(len) - 0.02f, float(len))) * tremolo;
        });
        MixInto(out, a, start);
    }
    MixInto(out, NoiseBurst(rng, 0.03, Filter::Bandpass, 1800, 1.f, 0.0005f, 0.015f), 0.0, 0.2f);
    return out;
}

Buffer MakeGet(int take) {
    Rng rng(TakeSeed(103, take));
    Buffer out = Silence(1.3);
    // a quick grab (cloth and a soft knock) followed by a bright rising pair of bells
    MixInto(out, NoiseBurst(rng, 0.12, Filter::Bandpass, 2200, 0.8f, 0.02f, 0.09f), 0.0, 0.25f);
    MixInto(out, Strike(WoodModes(340, 0.06f), 0.1, 0.001f), 0.01, 0.3f);
    MixInto(out, Glock(NoteHz(81), 1.2, 1.1f), 0.05, 0.7f);   // A5
    MixInto(out, Glock(NoteHz(88), 1.1, 1.0f), 0.15, 0.8f);   // E6
    Buffer warm = Tone(0.9, [](float) { return NoteHz(69); });
    ApplyEnvelope(warm, [](float t) { return AttackDecay(t, 0.01f, 0.7f); });
    MixInto(out, warm, 0.05, 0.25f);
    return out;
}

Buffer MakeUse(int take) {
    Rng rng(TakeSeed(104, take));
    Buffer out = Silence(0.6);
    // the prop swishes into place, engages with a clack, and settles with a small rattle
    Buffer swish = WhiteNoise(0.14, rng);
    ApplySweep(swish, Filter::Bandpass, [](float t) { return 700.f + 14000.f * t; }, 1.4f);
    ApplyFilter(swish, Filter::Lowpass, 5000, 0.7f);
    ApplyEnvelope(swish, [](float t) { return std::sin(PI * std::min(t / 0.14f, 1.f)); });
    MixInto(out, swish, 0.0, 0.35f);
    MixInto(out, Strike(Detune(MetalModes(1850, 0.09f), 0.02f, rng), 0.25, 0.0002f), 0.13, 0.6f);
    MixInto(out, Strike(WoodModes(210, 0.12f), 0.25, 0.0008f), 0.13, 0.8f);
    MixInto(out, NoiseBurst(rng, 0.04, Filter::Highpass, 1800, 0.7f, 0.0002f, 0.012f), 0.13, 0.5f);
    MixInto(out, Strike(Detune(MetalModes(2400, 0.04f), 0.05f, rng), 0.1, 0.0002f), 0.185, 0.18f);
    MixInto(out, Strike(Detune(MetalModes(2200, 0.03f), 0.05f, rng), 0.1, 0.0002f), 0.23, 0.08f);
    return out;
}

Buffer MakeFinish(int take) {
    Rng rng(TakeSeed(105, take));
    Buffer out = Silence(2.8);
    // rising C major arpeggio on marimba, then a ringing chord of soft FM bells with sparkle
    const int arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) MixInto(out, Marimba(NoteHz(arp[i]), 1.0, 0.8f), 0.11 * i, 0.6f);
    const int chord[] = {60, 67, 72, 76, 79, 83};
    for (int n : chord) {
        float f = NoteHz(n) * (1.f + rng.Range(-0.001f, 0.001f));
        Buffer bell = Fm(2.3, [=](float) { return f; }, 1.f, [](float t) { return 0.3f + 1.4f * std::exp(-t * 3.f); });
        ApplyEnvelope(bell, [](float t) { return AttackDecay(t, 0.006f, 2.0f); });
        MixInto(out, bell, 0.44, 0.14f);
    }
    for (int i = 0; i < 6; ++i) MixInto(out, Glock(NoteHz(96 + arp[i % 4] % 12), 0.6, 0.5f), 0.5 + 0.07 * i, 0.12f);
    return out;
}

}  // namespace audiogen
