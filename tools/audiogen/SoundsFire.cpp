// A crackling fire, built so that its end runs straight into its start.
#include <cmath>

#include "tools/audiogen/SoundKit.h"
#include "tools/audiogen/Sounds.h"

namespace audiogen {

Buffer MakeFire(int take) {
    Rng rng(TakeSeed(401, take));
    const double loop = 10.0, fade = 1.0;
    const size_t n = size_t(Samples(loop)), nf = size_t(Samples(fade));
    // continuous layers (roar and hiss) run past the end and are crossfaded into the start
    Buffer roar = BrownNoise(loop + fade, rng);
    ApplyFilter(roar, Filter::Lowpass, 420, 0.7f);
    Buffer breath = BrownNoise(loop + fade, rng);
    ApplyFilter(breath, Filter::Lowpass, 1.5f, 0.7f);
    float bp = Peak(breath) + 1e-6f;
    for (size_t i = 0; i < roar.size(); ++i) roar[i] *= 0.65f + 0.35f * breath[i] / bp;
    Buffer hiss = WhiteNoise(loop + fade, rng);
    ApplyFilter(hiss, Filter::Highpass, 4500, 0.7f);
    Buffer bed(n, 0.f);
    const float rp = Peak(roar) + 1e-6f;
    for (size_t i = 0; i < n + nf; ++i) {
        float v = 0.5f * roar[i] / rp + 0.02f * hiss[i];
        if (i < nf) {
            float x = float(i) / float(nf);
            bed[i] += v * std::sin(0.5f * PI * x);  // equal power: the two layers are uncorrelated
        } else if (i < n) {
            bed[i] += v;
        } else {
            float x = float(i - n) / float(nf);
            bed[i - n] += v * std::cos(0.5f * PI * x);
        }
    }
    // crackles and pops are events; one that runs past the end wraps round to the start
    Buffer events(n, 0.f);
    auto addWrapped = [&](const Buffer& e, double at, float gain) {
        size_t start = size_t(Samples(at));
        for (size_t i = 0; i < e.size(); ++i) events[(start + i) % n] += gain * e[i];
    };
    for (double t = 0; t < loop; t += -std::log(std::max(rng.Uniform(), 1e-6f)) / 9.f) {
        float amp = 0.15f + 0.85f * std::pow(rng.Uniform(), 3.f);
        addWrapped(NoiseBurst(rng, 0.03, Filter::Bandpass, rng.Range(1500, 5000), 1.5f, 0.0001f, rng.Range(0.003f, 0.01f)), t,
                   amp * 2.4f);
        // some crackles come in bursts of a few tiny ones
        if (rng.Uniform() < 0.3f)
            for (int k = 0; k < 3; ++k)
                addWrapped(NoiseBurst(rng, 0.02, Filter::Highpass, 3000, 0.7f, 0.0001f, 0.004f), t + 0.012 * (k + 1) + 0.01 * rng.Uniform(),
                           0.7f * amp);
    }
    for (double t = 0.4; t < loop; t += -std::log(std::max(rng.Uniform(), 1e-6f)) / 0.8f) {
        // a log pops: wood modes with a thud under them
        Buffer pop = Strike(Detune(WoodModes(rng.Range(260, 520), 0.05f), 0.1f, rng), 0.12, 0.0004f);
        MixInto(pop, NoiseBurst(rng, 0.05, Filter::Bandpass, 900, 0.8f, 0.0002f, 0.03f), 0.0, 0.7f);
        addWrapped(pop, t, 1.2f);
    }
    for (size_t i = 0; i < n; ++i) bed[i] += events[i];
    return bed;
}

}  // namespace audiogen
