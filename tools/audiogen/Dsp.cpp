/*
 * Fills and reshapes mono float buffers at RATE for the sound recipes. Oscillators, noise, FM and
 * modal strikes return a new Buffer, while filters, envelopes, fades and saturation rewrite the
 * one they are given. Durations in seconds become sample counts through Samples, so equal times
 * give equal lengths. Whatever takes an Rng advances it, so adding, removing or reordering such
 * calls changes every later draw from that Rng. Filtering runs through Biquad, whose setters
 * replace the coefficients but leave the running state alone.
 */
#include "tools/audiogen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace audiogen {

// A state of zero would stay zero for ever; the constructor's + 1 makes seed 0 start from 1.
uint64_t Rng::Next() {
    // xorshift64*: small, fast and the same on every machine
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

// The shift leaves 24 bits, which a float holds exactly, so the largest result is just under 1 and
// never rounds up to it.
float Rng::Uniform() { return float(Next() >> 40) / float(1ull << 24); }

float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

float Rng::Gauss() {
    // Box-Muller: two uniform draws give one normal value. Uniform can return 0, and the floor on
    // u keeps the logarithm finite, which also limits results to about 5.7 either way.
    float u = std::max(Uniform(), 1e-7f), v = Uniform();
    return std::sqrt(-2.f * std::log(u)) * std::cos(2.f * PI * v);
}

// Rounds to the nearest sample and turns negative times into 0: 0.0002 s is 8.82 samples and gives
// 9.
int Samples(double seconds) { return std::max(0, int(std::lround(seconds * RATE))); }

Buffer Silence(double seconds) { return Buffer(size_t(Samples(seconds)), 0.f); }

void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain) {
    // A negative start time becomes 0, so src is moved to the start rather than trimmed.
    size_t at = size_t(Samples(atSeconds));
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += gain * src[i];
}

void Scale(Buffer& b, float gain) {
    for (float& x : b) x *= gain;
}

void ApplyEnvelope(Buffer& b, const Curve& env) {
    for (size_t i = 0; i < b.size(); ++i) b[i] *= env(float(i) / RATE);
}

// 6.9078 is ln 1000, so at t = t60 the value is 0.001, which is -60 dB.
float ExpDecay(float t, float t60) { return t < 0 ? 0.f : std::exp(-6.9078f * t / t60); }

float AttackDecay(float t, float attack, float t60) {
    if (t < 0) return 0.f;
    // Half a cosine, flat at both ends, so the rise starts and ends without a corner. The decay
    // clock starts after it, so -60 dB falls at attack + t60. An attack of 0 never gets here, so
    // nothing divides by zero.
    if (t < attack) return 0.5f - 0.5f * std::cos(PI * t / attack);
    return ExpDecay(t - attack, t60);
}

float Segment(float t, float t0, float t1, float v0, float v1) {
    // The two early returns also cover t0 == t1, where the division below would fail.
    if (t <= t0) return v0;
    if (t >= t1) return v1;
    return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
}

float SmoothStep(float t, float t0, float t1) {
    float x = std::clamp((t - t0) / (t1 - t0), 0.f, 1.f);
    return x * x * (3.f - 2.f * x);
}

// ---------------------------------------------------------------- oscillators

static float PolyBlep(float t, float dt) {
    // Smooths the jump at the phase wrap, within one sample on either side. The correction nears
    // +1 just before the wrap and is -1 at it; the saw subtracts it, so its ends at +1 and -1 both
    // meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

Buffer Tone(double seconds, const Curve& freq, Wave wave, float phase) {
    Buffer b(size_t(Samples(seconds)));
    float p = phase - std::floor(phase), tri = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        // Phase step in cycles per sample. Staying under half a cycle keeps the two PolyBlep zones
        // from overlapping, and a negative frequency holds the phase still.
        float dt = std::clamp(freq(float(i) / RATE) / RATE, 0.f, 0.49f);
        float y = 0.f;
        switch (wave) {
            case Wave::Sine: y = std::sin(2.f * PI * p); break;
            case Wave::Saw: y = 2.f * p - 1.f - PolyBlep(p, dt); break;
            case Wave::Square:
            case Wave::Triangle: {
                // q runs half a cycle ahead and wraps as p passes 0.5, so its correction lands on
                // the falling edge while p's lands on the rising one.
                float q = p + 0.5f;
                q -= std::floor(q);
                y = (p < 0.5f ? 1.f : -1.f) + PolyBlep(p, dt) - PolyBlep(q, dt);
                // Over half a cycle the dt steps add up to 0.5, so the factor 4 gives a swing of
                // about 2 whatever the pitch. The leak lets the offset left by starting at 0 fade
                // away.
                if (wave == Wave::Triangle) {
                    // leaky integration of the band-limited square
                    tri = 0.999f * tri + 4.f * dt * y;
                    y = tri;
                }
                break;
            }
        }
        b[i] = y;
        // The phase is accumulated instead of computed from freq * t, so a changing frequency
        // bends the pitch without jumps.
        p += dt;
        p -= std::floor(p);
    }
    return b;
}

Buffer Fm(double seconds, const Curve& freq, float ratio, const Curve& index) {
    Buffer b(size_t(Samples(seconds)));
    double pc = 0, pm = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / RATE;
        float f = freq(t);
        // The modulator is added to the carrier's phase, so index is a phase swing in radians.
        b[i] = float(std::sin(2.0 * PI * pc + index(t) * std::sin(2.0 * PI * pm)));
        pc += f / RATE;
        pm += f * ratio / RATE;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
    }
    return b;
}

// ---------------------------------------------------------------- noise

Buffer WhiteNoise(double seconds, Rng& rng) {
    Buffer b(size_t(Samples(seconds)));
    for (float& x : b) x = rng.Bipolar();
    return b;
}

Buffer PinkNoise(double seconds, Rng& rng) {
    // Paul Kellet's filter: within 0.05 dB of -3 dB/octave above 10 Hz
    Buffer b(size_t(Samples(seconds)));
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (float& x : b) {
        float w = rng.Bipolar();
        b0 = 0.99886f * b0 + w * 0.0555179f;
        b1 = 0.99332f * b1 + w * 0.0750759f;
        b2 = 0.96900f * b2 + w * 0.1538520f;
        b3 = 0.86650f * b3 + w * 0.3104856f;
        b4 = 0.55000f * b4 + w * 0.5329522f;
        b5 = -0.7616f * b5 - w * 0.0168980f;
        x = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f) * 0.11f;
        // Set after the sum, so each output uses the b6 of the sample before.
        b6 = w * 0.115926f;
    }
    return b;
}

Buffer BrownNoise(double seconds, Rng& rng) {
    Buffer b(size_t(Samples(seconds)));
    float y = 0;
    for (float& x : b) {
        // A running sum of white noise; the 0.997 leak stops it from wandering off without limit.
        // Values can still pass 1, so scale by Peak where the level matters, as MakeFire does.
        y = 0.997f * y + 0.06f * rng.Bipolar();
        x = y;
    }
    return b;
}

// ---------------------------------------------------------------- filters (RBJ cookbook)

static void Normalised(Biquad& f, float b0, float b1, float b2, float a0, float a1, float a2) {
    // Dividing by a0 lets Process work without it. z1 and z2 are not touched, so coefficients can
    // change in mid-signal.
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
}

// Limits the frequency to 10..19845 Hz, so a request for 1.5 Hz runs at 10. This keeps the sine of
// the angle above zero.
static float Omega(float freq) { return 2.f * PI * std::clamp(freq, 10.f, 0.45f * RATE) / RATE; }

void Biquad::SetLowpass(float freq, float q) {
    float w = Omega(freq), c = std::cos(w), a = std::sin(w) / (2.f * q);
    Normalised(*this, (1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::SetHighpass(float freq, float q) {
    float w = Omega(freq), c = std::cos(w), a = std::sin(w) / (2.f * q);
    Normalised(*this, (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::SetBandpass(float freq, float q) {
    float w = Omega(freq), c = std::cos(w), a = std::sin(w) / (2.f * q);
    Normalised(*this, a, 0, -a, 1 + a, -2 * c, 1 - a);
}

void Biquad::SetPeak(float freq, float q, float gainDb) {
    float w = Omega(freq), c = std::cos(w), a = std::sin(w) / (2.f * q);
    // A is the square root of the linear gain, because the centre gain is (a * A) / (a / A) = A *
    // A. For 6 dB, A is 1.41 and the gain about 2.
    float A = std::pow(10.f, gainDb / 40.f);
    Normalised(*this, 1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A);
}

static void Configure(Biquad& f, Filter kind, float freq, float q) {
    switch (kind) {
        case Filter::Lowpass: f.SetLowpass(freq, q); break;
        case Filter::Highpass: f.SetHighpass(freq, q); break;
        case Filter::Bandpass: f.SetBandpass(freq, q); break;
    }
}

void ApplyFilter(Buffer& b, Filter kind, float freq, float q) {
    Biquad f;
    Configure(f, kind, freq, q);
    for (float& x : b) x = f.Process(x);
}

void ApplySweep(Buffer& b, Filter kind, const Curve& freq, float q) {
    Biquad f;
    for (size_t i = 0; i < b.size(); ++i) {
        // Sample 0 sets the coefficients before anything is filtered. After that they change every
        // 16 samples, about 0.36 ms, which saves the trigonometry on the others.
        if (i % 16 == 0) Configure(f, kind, freq(float(i) / RATE), q);
        b[i] = f.Process(b[i]);
    }
}

void ApplyPeak(Buffer& b, float freq, float q, float gainDb) {
    Biquad f;
    f.SetPeak(freq, q, gainDb);
    for (float& x : b) x = f.Process(x);
}

Buffer Resonate(const Buffer& in, const std::vector<Resonance>& bank) {
    Buffer out(in.size(), 0.f);
    for (const Resonance& r : bank) {
        Biquad f;
        f.SetBandpass(r.freq, r.q);
        // Every band reads the untouched input and adds to out, so the order of the bank does not
        // shape the sound.
        for (size_t i = 0; i < in.size(); ++i) out[i] += r.gain * f.Process(in[i]);
    }
    return out;
}

// ---------------------------------------------------------------- modal synthesis

Buffer Strike(const std::vector<Mode>& modes, double seconds, float attack) {
    Buffer b(size_t(Samples(seconds)), 0.f);
    for (const Mode& m : modes) {
        if (m.freq >= 0.45f * RATE) continue;  // above Nyquist: would alias
        // damped sine by recurrence: cheap and exact
        double w = 2.0 * PI * m.freq / RATE, r = std::exp(-6.9078 / (m.t60 * RATE));
        // y[n] = amp r^n sin(w n), started from its two previous values
        double c = 2.0 * r * std::cos(w);
        // These are y[-1] and y[-2] of the formula above, which makes the first output exactly 0.
        double y1 = -m.amp * std::sin(w) / r, y2 = -m.amp * std::sin(2.0 * w) / (r * r);
        for (size_t i = 0; i < b.size(); ++i) {
            double y = c * y1 - r * r * y2;
            b[i] += float(y);
            y2 = y1;
            y1 = y;
            // At 1.5 times t60 the mode is 90 dB down and can stop. The test on r limits this to a
            // t60 under about 1.57 s; longer modes run to the end of the buffer.
            if (r < 0.9999 && i > size_t(m.t60 * RATE * 1.5)) break;
        }
    }
    if (attack > 0) {
        size_t n = size_t(Samples(attack));
        for (size_t i = 0; i < n && i < b.size(); ++i) b[i] *= 0.5f - 0.5f * std::cos(PI * float(i) / float(n));
    }
    return b;
}

std::vector<Mode> Detune(std::vector<Mode> modes, float spread, Rng& rng) {
    // Works on its own copy of the list. Each mode takes two draws, and its amplitude varies by up
    // to 30% whatever the spread.
    for (Mode& m : modes) {
        m.freq *= 1.f + rng.Range(-spread, spread);
        m.amp *= 1.f + rng.Range(-0.3f, 0.3f);
    }
    return modes;
}

// ---------------------------------------------------------------- shaping

void Saturate(Buffer& b, float drive) {
    // Makes an input of 1 come out as 1, while quieter samples are lifted: with drive 2, 0.5
    // becomes 0.79. drive must not be 0.
    float norm = 1.f / std::tanh(drive);
    for (float& x : b) x = std::tanh(drive * x) * norm;
}

void FadeIn(Buffer& b, double seconds) {
    size_t n = std::min(b.size(), size_t(Samples(seconds)));
    for (size_t i = 0; i < n; ++i) b[i] *= float(i) / float(n);
}

void FadeOut(Buffer& b, double seconds) {
    size_t n = std::min(b.size(), size_t(Samples(seconds)));
    // Counts back from the end, so the last sample gets gain 0. A fade longer than the buffer
    // covers all of it.
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= float(i) / float(n);
}

void RemoveDc(Buffer& b) {
    Biquad f;
    f.SetHighpass(20.f, 0.707f);
    for (float& x : b) x = f.Process(x);
}

float Peak(const Buffer& b) {
    // An empty buffer gives 0, as silence does, so callers that divide by the peak add a small
    // amount first.
    float p = 0;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

}  // namespace audiogen
