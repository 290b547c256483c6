// The room: footsteps, sliding tiles, doors, a drawer, the combination wheel.
#include <algorithm>
#include <cmath>

#include "tools/audiogen/SoundKit.h"
#include "tools/audiogen/Sounds.h"

namespace audiogen {

// One footstep on a wooden floor: heel, then the sole rolling off, with the boards answering.
static Buffer Footstep(Rng& rng, float weight) {
    Buffer s = Silence(0.35);
    MixInto(s, Thump(120 * weight, 62, 0.02f, 0.2, 0.12f), 0.0, 0.8f);
    MixInto(s, NoiseBurst(rng, 0.12, Filter::Bandpass, 260, 1.f, 0.002f, 0.07f), 0.0, 0.9f);
    MixInto(s, Strike(Detune(WoodModes(175, 0.11f), 0.05f, rng), 0.2, 0.002f), 0.0, 0.35f);
    Buffer sole = NoiseBurst(rng, 0.1, Filter::Bandpass, 950, 1.2f, 0.006f, 0.05f);
    ApplyFilter(sole, Filter::Lowpass, 3500, 0.7f);
    MixInto(s, sole, 0.055, 0.5f);
    MixInto(s, NoiseBurst(rng, 0.06, Filter::Highpass, 3200, 0.7f, 0.01f, 0.03f), 0.07, 0.05f);
    return s;
}

Buffer MakeStep(int take) {
    Rng rng(TakeSeed(201, take));
    Buffer out = Silence(0.85);
    MixInto(out, Footstep(rng, 1.f), 0.02);
    MixInto(out, Footstep(rng, 0.9f), 0.40, 0.85f);
    // a soft sole on boards: little above a few kilohertz
    ApplyFilter(out, Filter::Lowpass, 4000, 0.6f);
    ApplyFilter(out, Filter::Lowpass, 4000, 0.6f);
    return out;
}

Buffer MakeMove(int take) {
    Rng rng(TakeSeed(202, take));
    Buffer out = Silence(0.48);
    // a tile dragged across its frame: rough band of friction, then it knocks into place
    Buffer slide = WhiteNoise(0.32, rng);
    ApplySweep(slide, Filter::Bandpass, [](float t) { return 650.f + 900.f * t; }, 1.6f);
    Buffer grain = BrownNoise(0.32, rng);
    ApplyFilter(grain, Filter::Lowpass, 60, 0.7f);
    float g = Peak(grain) + 1e-6f;
    for (size_t i = 0; i < slide.size(); ++i) slide[i] *= 0.6f + 0.4f * grain[i] / g;
    ApplyFilter(slide, Filter::Lowpass, 2800, 0.7f);
    ApplyEnvelope(slide, [](float t) { return SmoothStep(t, 0.f, 0.05f) * (1.f - SmoothStep(t, 0.22f, 0.32f)); });
    MixInto(out, slide, 0.0, 0.8f);
    MixInto(out, Strike(Detune(WoodModes(290, 0.07f), 0.03f, rng), 0.15, 0.0008f), 0.3, 1.4f);
    MixInto(out, Thump(160, 90, 0.01f, 0.1, 0.05f), 0.3, 0.5f);
    MixInto(out, NoiseBurst(rng, 0.03, Filter::Bandpass, 2000, 1.f, 0.0003f, 0.012f), 0.3, 0.3f);
    return out;
}

// A latch: the handle's spring and the bolt leaving or entering the strike plate.
static Buffer Latch(Rng& rng, float pitch) {
    Buffer s = Silence(0.2);
    MixInto(s, Strike(Detune(MetalModes(2200 * pitch, 0.05f), 0.02f, rng), 0.15, 0.0002f), 0.0, 0.6f);
    MixInto(s, Strike(Detune(MetalModes(900 * pitch, 0.07f), 0.02f, rng), 0.15, 0.0003f), 0.0, 0.4f);
    MixInto(s, NoiseBurst(rng, 0.02, Filter::Highpass, 3000, 0.7f, 0.0002f, 0.008f), 0.0, 0.4f);
    return s;
}

Buffer MakeOpenGate(int take) {
    Rng rng(TakeSeed(203, take));
    Buffer out = Silence(1.25);
    MixInto(out, Latch(rng, 1.f), 0.0, 0.7f);
    MixInto(out, Latch(rng, 1.12f), 0.09, 0.9f);
    // hinge creak: stick-slip whose rate rises and sags as the door swings
    Buffer creak = StickSlip(rng, 0.85, [](float t) { return 95.f + 60.f * std::sin(PI * t / 0.85f) + 15.f * std::sin(13.f * t); },
                             0.08f, {{720, 14, 1.f}, {1450, 12, 0.7f}, {2180, 10, 0.45f}, {3300, 8, 0.25f}});
    ApplyEnvelope(creak, [](float t) { return SmoothStep(t, 0.f, 0.12f) * (1.f - SmoothStep(t, 0.55f, 0.85f)); });
    MixInto(out, creak, 0.2, 0.55f);
    Buffer air = WhiteNoise(0.9, rng);
    ApplyFilter(air, Filter::Lowpass, 380, 0.7f);
    ApplyEnvelope(air, [](float t) { return std::sin(PI * std::min(t / 0.9f, 1.f)); });
    MixInto(out, air, 0.2, 0.25f);
    return out;
}

Buffer MakeCloseDoor(int take) {
    Rng rng(TakeSeed(204, take));
    Buffer out = Silence(1.05);
    // the slab swings in, hits the frame (low boom of the panel), the bolt snaps, the frame rattles
    Buffer air = WhiteNoise(0.3, rng);
    ApplyFilter(air, Filter::Lowpass, 450, 0.7f);
    ApplyEnvelope(air, [](float t) { return SmoothStep(t, 0.f, 0.25f) * (1.f - SmoothStep(t, 0.26f, 0.3f)); });
    MixInto(out, air, 0.0, 0.4f);
    const double hit = 0.26;
    MixInto(out, Thump(85, 48, 0.03f, 0.6, 0.3f), hit, 1.f);
    MixInto(out, Strike({{112, 0.3f, 1.f}, {188, 0.25f, 0.7f}, {263, 0.2f, 0.5f}, {421, 0.14f, 0.35f}, {690, 0.1f, 0.2f}}, 0.6, 0.002f),
            hit, 0.7f);
    MixInto(out, NoiseBurst(rng, 0.2, Filter::Lowpass, 1300, 0.7f, 0.001f, 0.09f), hit, 0.8f);
    MixInto(out, Latch(rng, 0.95f), hit + 0.018, 0.6f);
    MixInto(out, Strike(Detune(MetalModes(1700, 0.03f), 0.05f, rng), 0.1, 0.0002f), hit + 0.075, 0.15f);
    return out;
}

Buffer MakeOpenChouTi(int take) {
    Rng rng(TakeSeed(205, take));
    Buffer out = Silence(0.8);
    // wooden runners grinding for half a second, contents shuffling, then the drawer's stop
    Buffer rub = WhiteNoise(0.5, rng);
    ApplySweep(rub, Filter::Bandpass, [](float t) { return 520.f + 500.f * SmoothStep(t, 0.f, 0.3f); }, 1.1f);
    Buffer rough = WhiteNoise(0.5, rng);
    ApplyFilter(rough, Filter::Lowpass, 35, 0.7f);
    float r = Peak(rough) + 1e-6f;
    for (size_t i = 0; i < rub.size(); ++i) rub[i] *= 0.5f + 0.5f * std::fabs(rough[i]) / r;
    ApplyFilter(rub, Filter::Lowpass, 2200, 0.7f);
    ApplyEnvelope(rub, [](float t) { return SmoothStep(t, 0.f, 0.06f) * (1.f - SmoothStep(t, 0.38f, 0.5f)); });
    MixInto(out, rub, 0.0, 0.9f);
    Buffer body = BrownNoise(0.5, rng);
    ApplyFilter(body, Filter::Lowpass, 160, 0.7f);
    ApplyEnvelope(body, [](float t) { return SmoothStep(t, 0.f, 0.06f) * (1.f - SmoothStep(t, 0.38f, 0.5f)); });
    MixInto(out, body, 0.0, 1.2f);
    for (int i = 0; i < 5; ++i)
        MixInto(out, Strike(Detune(WoodModes(700, 0.03f), 0.2f, rng), 0.05, 0.0005f), 0.06 + 0.08 * i + 0.03 * rng.Uniform(),
                0.08f + 0.05f * rng.Uniform());
    MixInto(out, Strike(Detune(WoodModes(185, 0.12f), 0.03f, rng), 0.3, 0.001f), 0.5, 2.2f);
    MixInto(out, Thump(110, 70, 0.02f, 0.2, 0.1f), 0.5, 1.2f);
    return out;
}

Buffer MakePhysPassLock(int take) {
    Rng rng(TakeSeed(206, take));
    Buffer out = Silence(0.16);
    // one digit of a brass code wheel: the spring pawl rides up the detent (a faint tick) and
    // drops into the next notch (the click), both ringing the small wheel and the lock body
    const float lift = 0.012f + 0.006f * rng.Uniform();
    Buffer pawl = ImpulseTrain(rng, 0.16, {0.f, lift}, {0.3f, 1.f});
    std::vector<Mode> wheel = Detune(ObjectModes(Material::Metal, 0.035f), 0.03f, rng);
    for (Mode& m : wheel) m.t60 = std::min(m.t60, 0.05f);  // held by the finger: damped
    MixInto(out, ModalFilter(pawl, wheel), 0.0, 0.5f);
    std::vector<Mode> body = ObjectModes(Material::Metal, 0.12f);
    for (Mode& m : body) m.t60 = std::min(m.t60, 0.08f);
    MixInto(out, ModalFilter(pawl, body), 0.0, 0.3f);
    MixInto(out, NoiseBurst(rng, 0.012, Filter::Highpass, 4000, 0.8f, 0.0001f, 0.004f), lift, 0.25f);
    return out;
}

}  // namespace audiogen
