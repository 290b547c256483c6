// Things of the house, from physical models: a body's modes by its material and size
// (ObjectModes) excited by what happens to it — a latch's impulse train, the friction of a
// hinge or a runner, a hit. The numbers are the objects': a 0.6 m cupboard door, a 3 cm brass
// pawl, a 2 m ladder.
#include <algorithm>
#include <cmath>

#include "tools/audiogen/SoundKit.h"
#include "tools/audiogen/Sounds.h"

namespace audiogen {

namespace {

// A hinge turning: stick-slip squeal through the hinge pin's few resonances.
Buffer Hinge(Rng& rng, double seconds, float rate, float pitch) {
    Buffer b = StickSlip(rng, seconds, [=](float t) { return rate * (0.7f + 0.6f * std::sin(PI * t / float(seconds))); }, 0.1f,
                         {{900 * pitch, 14, 1.f}, {1800 * pitch, 12, 0.6f}, {2750 * pitch, 10, 0.35f}});
    ApplyEnvelope(b, [=](float t) { return SmoothStep(t, 0.f, 0.05f) * (1.f - SmoothStep(t, float(seconds) * 0.6f, float(seconds))); });
    return b;
}

// A hit of one body on another: an impulse through the modes of both, plus the thud of air.
Buffer Hit(Rng& rng, Material a, float sizeA, Material b, float sizeB, float softness, double seconds) {
    Buffer knock = ImpulseTrain(rng, seconds, {0.f}, {1.f});
    ApplyFilter(knock, Filter::Lowpass, 9000.f / softness, 0.7f);
    Buffer out = ModalFilter(knock, Detune(ObjectModes(a, sizeA), 0.02f, rng));
    Buffer other = ModalFilter(knock, Detune(ObjectModes(b, sizeB), 0.02f, rng));
    for (size_t i = 0; i < out.size(); ++i) out[i] += 0.6f * other[i];
    return out;
}

}  // namespace

Buffer MakeCupboard(int take) {
    Rng rng(TakeSeed(501, take));
    Buffer out = Silence(0.9);
    // the catch lets go (two ticks of a small steel latch), the hinges creak briefly as the
    // 0.6 m wooden door swings, and the door's panel answers the pull
    Buffer latch = ImpulseTrain(rng, 0.2, {0.f, 0.018f + 0.01f * rng.Uniform()}, {0.7f, 1.f});
    MixInto(out, ModalFilter(latch, Detune(ObjectModes(Material::Metal, 0.04f), 0.03f, rng)), 0.0, 0.35f);
    MixInto(out, ModalFilter(latch, ObjectModes(Material::Wood, 0.6f)), 0.0, 1.2f);
    MixInto(out, Hinge(rng, 0.45, 70.f + 20.f * rng.Uniform(), 1.f + 0.1f * rng.Bipolar()), 0.09, 0.22f);
    Buffer air = WhiteNoise(0.5, rng);
    ApplyFilter(air, Filter::Lowpass, 420, 0.7f);
    ApplyEnvelope(air, [](float t) { return std::sin(PI * std::min(t / 0.5f, 1.f)); });
    MixInto(out, air, 0.08, 0.2f);
    return out;
}

Buffer MakeLid(int take) {
    Rng rng(TakeSeed(502, take));
    Buffer out = Silence(0.85);
    // a box lid lifted on two small hinges, swung over, and laid back against the box (a
    // 0.3 m wooden lid knocking a wooden box)
    MixInto(out, Hinge(rng, 0.35, 110.f, 1.6f), 0.0, 0.18f);
    Buffer rub = Friction(rng, 0.35, [](float t) { return std::sin(PI * std::min(t / 0.35f, 1.f)); }, 300.f);
    MixInto(out, ModalFilter(rub, ObjectModes(Material::Wood, 0.3f)), 0.0, 0.12f);
    MixInto(out, Hit(rng, Material::Wood, 0.3f, Material::Wood, 0.45f, 1.5f, 0.4), 0.42, 1.f);
    MixInto(out, Hit(rng, Material::Wood, 0.3f, Material::Wood, 0.45f, 2.f, 0.3), 0.47 + 0.02 * rng.Uniform(), 0.3f);
    return out;
}

Buffer MakeSafeDoor(int take) {
    Rng rng(TakeSeed(503, take));
    Buffer out = Silence(1.3);
    // a steel door: the bolts draw back (a heavy latch, a train of three), the heavy hinge
    // groans low, and the 0.5 m steel panel rings faintly as it swings
    Buffer bolts = ImpulseTrain(rng, 0.3, {0.f, 0.05f, 0.11f}, {0.6f, 0.8f, 1.f});
    MixInto(out, ModalFilter(bolts, Detune(ObjectModes(Material::Metal, 0.08f), 0.02f, rng)), 0.0, 0.25f);
    MixInto(out, ModalFilter(bolts, ObjectModes(Material::Metal, 0.5f)), 0.0, 0.12f);
    Buffer groan = StickSlip(rng, 0.8, [](float t) { return 45.f + 25.f * std::sin(PI * t / 0.8f); }, 0.06f,
                             {{380, 10, 1.f}, {760, 9, 0.6f}, {1150, 8, 0.3f}});
    ApplyEnvelope(groan, [](float t) { return SmoothStep(t, 0.f, 0.1f) * (1.f - SmoothStep(t, 0.5f, 0.8f)); });
    MixInto(out, groan, 0.2, 0.3f);
    Buffer swing = Friction(rng, 0.8, [](float t) { return 0.4f * std::sin(PI * std::min(t / 0.8f, 1.f)); }, 120.f);
    MixInto(out, ModalFilter(swing, ObjectModes(Material::Metal, 0.5f)), 0.2, 0.05f);
    return out;
}

Buffer MakeChain(int take) {
    Rng rng(TakeSeed(504, take));
    Buffer out = Silence(1.4);
    // a chain pulled off and let fall: some thirty 3 cm steel links knocking one another,
    // thick at first, thinning out, then the heap landing on the ground
    std::vector<float> times, amps;
    double t = 0.0;
    while (t < 0.9) {
        times.push_back(float(t));
        amps.push_back(0.3f + 0.7f * rng.Uniform());
        t += 0.012 + 0.05 * t * rng.Uniform();
    }
    Buffer links = Silence(1.4);
    for (size_t k = 0; k < times.size(); ++k) {
        Buffer one = ImpulseTrain(rng, 0.12, {0.f}, {amps[k]});
        MixInto(links, ModalFilter(one, Detune(ObjectModes(Material::Metal, rng.Range(0.025f, 0.04f)), 0.05f, rng)), times[k]);
    }
    MixInto(out, links, 0.0, 0.5f);
    Buffer heap = ImpulseTrain(rng, 0.4, {0.f, 0.015f, 0.03f, 0.06f}, {1.f, 0.7f, 0.5f, 0.3f});
    MixInto(out, ModalFilter(heap, Detune(ObjectModes(Material::Metal, 0.05f), 0.05f, rng)), 0.95, 0.4f);
    MixInto(out, Thump(120, 70, 0.02f, 0.2, 0.08f), 0.95, 0.4f);
    return out;
}

Buffer MakePlugSeat(int take) {
    Rng rng(TakeSeed(505, take));
    Buffer out = Silence(0.6);
    // a spark plug pushed into its socket: the metal body scrapes in, the ceramic and steel
    // seat with a firm click, the box rings low, and the contact gives a short electric tick
    Buffer scrape = Friction(rng, 0.18, [](float t) { return SmoothStep(t, 0.f, 0.05f) * (1.f - SmoothStep(t, 0.12f, 0.18f)); }, 900.f);
    MixInto(out, ModalFilter(scrape, ObjectModes(Material::Metal, 0.06f)), 0.0, 0.25f);
    const double seat = 0.19;
    Buffer click = ImpulseTrain(rng, 0.3, {0.f, 0.006f}, {1.f, 0.5f});
    MixInto(out, ModalFilter(click, Detune(ObjectModes(Material::Metal, 0.04f), 0.03f, rng)), seat, 0.4f);
    MixInto(out, ModalFilter(click, ObjectModes(Material::Plastic, 0.15f)), seat, 1.f);
    MixInto(out, Thump(140, 90, 0.01f, 0.15, 0.06f), seat, 0.35f);
    MixInto(out, Crackle(rng, 0.05, 400, 6000), seat + 0.02, 0.25f);
    return out;
}

Buffer MakePaper(int take) {
    Rng rng(TakeSeed(506, take));
    Buffer out = Silence(0.7);
    // a sheet picked up and unfolded: dense small crackles of the fibres (grains of bright
    // noise), louder where the fold gives, over a soft swish of the sheet through the air
    Curve envelope = [](float t) { return SmoothStep(t, 0.f, 0.05f) * (1.f - SmoothStep(t, 0.45f, 0.65f)) * (0.5f + 0.5f * std::sin(PI * t / 0.32f)); };
    for (double t = 0; t < 0.62; t += -std::log(std::max(rng.Uniform(), 1e-6f)) / 260.f) {
        Buffer grain = NoiseBurst(rng, 0.012, Filter::Bandpass, rng.Range(2500.f, 8000.f), 1.2f, 0.0003f, rng.Range(0.002f, 0.008f));
        MixInto(out, grain, t, envelope(float(t)) * (0.3f + 0.7f * rng.Uniform()));
    }
    Buffer swish = PinkNoise(0.6, rng);
    ApplyFilter(swish, Filter::Bandpass, 1800, 0.8f);
    ApplyEnvelope(swish, envelope);
    MixInto(out, swish, 0.0, 0.25f);
    return out;
}

Buffer MakeGlass(int take) {
    Rng rng(TakeSeed(507, take));
    Buffer out = Silence(1.3);
    // a small glass (8 cm) set down on wood: its long bright ring, a second lighter touch as it
    // settles, the table's dull answer
    MixInto(out, Hit(rng, Material::Glass, 0.08f, Material::Wood, 0.8f, 1.f, 1.2), 0.0, 0.8f);
    Buffer settle = ImpulseTrain(rng, 0.6, {0.f}, {0.35f});
    MixInto(out, ModalFilter(settle, Detune(ObjectModes(Material::Glass, 0.08f), 0.005f, rng)), 0.045, 0.6f);
    return out;
}

Buffer MakeWater(int take) {
    Rng rng(TakeSeed(508, take));
    Buffer out = Silence(1.1);
    // a hand into still water and out: the splash (a burst of noise shaped like the surface
    // breaking), a rush of bubbles, drops falling back
    Buffer splash = WhiteNoise(0.5, rng);
    ApplySweep(splash, Filter::Bandpass, [](float t) { return 2500.f - 3000.f * t; }, 0.8f);
    ApplyEnvelope(splash, [](float t) { return AttackDecay(t, 0.01f, 0.35f); });
    MixInto(out, splash, 0.0, 0.35f);
    Buffer low = BrownNoise(0.5, rng);
    ApplyFilter(low, Filter::Lowpass, 300, 0.8f);
    ApplyEnvelope(low, [](float t) { return AttackDecay(t, 0.02f, 0.3f); });
    MixInto(out, low, 0.0, 0.8f);
    MixInto(out, Bubbles(rng, 0.6, 60.f, 400.f, 2200.f), 0.02, 0.3f);
    for (int k = 0; k < 6; ++k) {
        Buffer drop = Bubbles(rng, 0.08, 30.f, 900.f, 2400.f);
        MixInto(out, drop, 0.45 + 0.5 * rng.Uniform(), 0.2f);
    }
    return out;
}

Buffer MakeLadderDown(int take) {
    Rng rng(TakeSeed(509, take));
    Buffer out = Silence(1.5);
    // the hooks let go, the 2 m wooden ladder scrapes down the wall and lands on its feet, its
    // rungs rattling in their holes
    Buffer hooks = ImpulseTrain(rng, 0.2, {0.f, 0.03f}, {1.f, 0.7f});
    MixInto(out, ModalFilter(hooks, ObjectModes(Material::Metal, 0.06f)), 0.0, 0.3f);
    Buffer scrape = Friction(rng, 0.45, [](float t) { return SmoothStep(t, 0.f, 0.1f) * (1.f - SmoothStep(t, 0.35f, 0.45f)); }, 180.f);
    MixInto(out, ModalFilter(scrape, ObjectModes(Material::Wood, 1.2f)), 0.05, 0.12f);
    const double land = 0.52;
    MixInto(out, Hit(rng, Material::Wood, 2.f, Material::Wood, 0.5f, 2.f, 0.8), land, 1.f);
    MixInto(out, Thump(90, 50, 0.03f, 0.4, 0.2f), land, 0.8f);
    std::vector<float> times, amps;
    for (int k = 0; k < 7; ++k) {
        times.push_back(0.03f + 0.035f * float(k) + 0.01f * rng.Uniform());
        amps.push_back(0.7f * std::exp(-0.35f * float(k)));
    }
    MixInto(out, ModalFilter(ImpulseTrain(rng, 0.5, times, amps), ObjectModes(Material::Wood, 0.4f)), land, 0.8f);
    return out;
}

Buffer MakeBoxesDown(int take) {
    Rng rng(TakeSeed(510, take));
    Buffer out = Silence(1.0);
    // two empty 0.5 m wooden crates set down one on the other: hollow knocks of the planks
    // with the air inside booming under them
    for (int k = 0; k < 2; ++k) {
        double at = 0.02 + 0.32 * k;
        MixInto(out, Hit(rng, Material::Wood, 0.5f, Material::Wood, 0.5f, 2.5f, 0.5), at, k == 0 ? 1.f : 0.8f);
        MixInto(out, Thump(130 - 20 * k, 75, 0.02f, 0.3, 0.12f), at, 0.6f);
        Buffer shuffle = Friction(rng, 0.12, [](float t) { return 1.f - SmoothStep(t, 0.f, 0.12f); }, 250.f);
        MixInto(out, ModalFilter(shuffle, ObjectModes(Material::Wood, 0.5f)), at + 0.03, 0.06f);
    }
    return out;
}

Buffer MakeFurnitureDrag(int take) {
    Rng rng(TakeSeed(511, take));
    Buffer out = Silence(1.1);
    // a heavy sofa pushed over the boards: its feet stick and slip (friction at a slow grain
    // rate) through the floor's low modes, a groan of the frame, a bump as it stops
    Curve speed = [](float t) { return SmoothStep(t, 0.f, 0.15f) * (1.f - SmoothStep(t, 0.7f, 0.9f)) * (0.7f + 0.3f * std::sin(11.f * t)); };
    Buffer feet = Friction(rng, 0.95, speed, 60.f);
    MixInto(out, ModalFilter(feet, ObjectModes(Material::Wood, 1.8f)), 0.0, 1.f);
    MixInto(out, ModalFilter(feet, ObjectModes(Material::Wood, 0.9f)), 0.0, 0.5f);
    MixInto(out, Thump(100, 60, 0.03f, 0.3, 0.12f), 0.9, 0.5f);
    return out;
}

Buffer MakeLiftDoor(int take) {
    Rng rng(TakeSeed(512, take));
    Buffer out = Silence(1.6);
    // lift doors sliding apart: the motor's whine, the rollers rumbling along the track, and
    // the 1 m steel leaves knocking their stops
    Curve run = [](float t) { return SmoothStep(t, 0.f, 0.2f) * (1.f - SmoothStep(t, 1.05f, 1.25f)); };
    Buffer motor = Tone(1.3, [](float) { return 118.f; }, Wave::Saw);
    ApplyFilter(motor, Filter::Lowpass, 900, 0.8f);
    ApplyEnvelope(motor, run);
    MixInto(out, motor, 0.0, 0.15f);
    Buffer rollers = Friction(rng, 1.3, run, 400.f);
    MixInto(out, ModalFilter(rollers, ObjectModes(Material::Metal, 1.f)), 0.0, 0.25f);
    MixInto(out, Hit(rng, Material::Metal, 1.f, Material::Metal, 0.2f, 3.f, 0.35), 1.25, 0.5f);
    MixInto(out, Thump(90, 60, 0.02f, 0.25, 0.1f), 1.25, 0.5f);
    return out;
}

Buffer MakeSwitch(int take) {
    Rng rng(TakeSeed(513, take));
    Buffer out = Silence(0.15);
    // a wall switch: the rocker's spring snaps over centre (two ticks 4 ms apart) inside a
    // small plastic housing
    Buffer snap = ImpulseTrain(rng, 0.15, {0.f, 0.004f + 0.002f * rng.Uniform()}, {0.6f, 1.f});
    MixInto(out, ModalFilter(snap, Detune(ObjectModes(Material::Plastic, 0.06f), 0.03f, rng)), 0.0, 1.f);
    MixInto(out, ModalFilter(snap, ObjectModes(Material::Metal, 0.02f)), 0.0, 0.03f);
    return out;
}

}  // namespace audiogen
