/*
 * Measures how loud a clip is in two ways, as block RMS and as K-weighted loudness, and scales
 * clips to a target under a peak ceiling. Both measures split the clip into blocks, average the
 * power of those above a fixed gate, then average again with a gate set relative to that first
 * mean. The two normalisers measure first, turn the result into one gain for the whole clip, and
 * hand the scaled samples to the limiter, which pulls down just the peaks still above the ceiling.
 * Work is done in place on the caller's audio, with no state kept between calls.
 */
#include "tools/audiogen/Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/audiogen/Dsp.h"

namespace audiogen {

// The floor of 1e-6 keeps the logarithm finite and makes silence read -120 dB, the same value a
// default Level holds.
float ToDb(float linear) { return 20.f * std::log10(std::max(linear, 1e-6f)); }
float FromDb(float db) { return std::pow(10.f, db / 20.f); }

Level Measure(const Audio& audio) {
    Level level;
    const size_t frames = audio.Frames(), ch = size_t(std::max(audio.channels, 1));
    // A twentieth of a second, so 2205 frames at 44100 Hz; the last block may be shorter and is
    // divided by its own length.
    const size_t block = size_t(audio.rate / 20);
    std::vector<double> powers;
    float peak = 0;
    for (size_t start = 0; start < frames; start += block) {
        size_t end = std::min(frames, start + block);
        double sum = 0;
        for (size_t i = start * ch; i < end * ch; ++i) {
            sum += double(audio.samples[i]) * audio.samples[i];
            peak = std::max(peak, std::fabs(audio.samples[i]));
        }
        powers.push_back(sum / double((end - start) * ch));
    }
    level.peakDb = ToDb(peak);
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double p : powers)
            if (p > gate) sum += p, ++n;
        return n ? sum / double(n) : 0.0;
    };
    double absolute = std::pow(10.0, -60.0 / 10.0);
    double mean = gatedMean(absolute);
    if (mean <= 0) return level;
    // The second gate sits 12 dB under the first mean, but not below the absolute gate. With block
    // powers 0.01 and 0.0001 the first mean is 0.00505 and the gate about 0.00032, so the quiet
    // block drops out and the result is -20 dB rather than -23.
    double gated = gatedMean(std::max(absolute, mean * std::pow(10.0, -12.0 / 10.0)));
    level.rmsDb = float(10.0 * std::log10(std::max(gated, 1e-12)));
    return level;
}

namespace {

// The two K-weighting stages (a shelf for the head, a high-pass for the ear), designed for
// any rate by the bilinear transform of the reference filters.
struct KWeighting {
    // a[s][0] stays unset: the coefficients are scaled so that it would be 1, and Process does not
    // read it.
    double b[2][3], a[2][3];
    // Filter memory of both stages, carried from sample to sample, so each channel needs its own
    // object fed in time order.
    double z[2][2] = {{0, 0}, {0, 0}};
    explicit KWeighting(int rate) {
        const double pi = 3.14159265358979323846;
        double k = std::tan(pi * 1681.974450955533 / rate), q = 0.7071752369554196;
        double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
        double a0 = 1 + k / q + k * k;
        b[0][0] = (vh + vb * k / q + k * k) / a0;
        b[0][1] = 2 * (k * k - vh) / a0;
        b[0][2] = (vh - vb * k / q + k * k) / a0;
        a[0][1] = 2 * (k * k - 1) / a0;
        a[0][2] = (1 - k / q + k * k) / a0;
        k = std::tan(pi * 38.13547087602444 / rate);
        q = 0.5003270373238773;
        a0 = 1 + k / q + k * k;
        // These weights sum to zero, so a constant offset in the signal adds nothing to the
        // loudness once the filter has settled.
        b[1][0] = 1;
        b[1][1] = -2;
        b[1][2] = 1;
        a[1][1] = 2 * (k * k - 1) / a0;
        a[1][2] = (1 - k / q + k * k) / a0;
    }
    double Process(double x) {
        for (int s = 0; s < 2; ++s) {
            double y = b[s][0] * x + z[s][0];
            z[s][0] = b[s][1] * x - a[s][1] * y + z[s][1];
            z[s][1] = b[s][2] * x - a[s][2] * y;
            x = y;
        }
        return x;
    }
};

// Takes the samples through at(index), so float and 16-bit input share one path; the index counts
// interleaved samples and at must return values scaled to [-1, 1].
template <class SampleAt>
float Integrated(size_t frames, int channels, int rate, SampleAt at) {
    if (frames == 0 || channels < 1 || rate < 1000) return -120.f;
    const size_t ch = size_t(channels);
    // squared K-weighted signal summed over the channels (all weigh 1: mono and stereo)
    std::vector<double> power(frames, 0.0);
    for (size_t c = 0; c < ch; ++c) {
        KWeighting k(rate);
        for (size_t i = 0; i < frames; ++i) {
            double y = k.Process(at(i * ch + c));
            power[i] += y * y;
        }
    }
    // At 44100 Hz a block is 17640 frames and the hop 4410, so neighbours overlap by three
    // quarters. Taking the smaller of frames and block gives a short clip exactly one block; in a
    // longer clip, frames after the last full block are not counted.
    const size_t block = std::min(frames, size_t(rate * 0.4)), hop = std::max<size_t>(1, size_t(rate * 0.1));
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= frames; start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i) sum += power[i];
        blocks.push_back(sum / double(block));
    }
    auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20)); };
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        size_t n = 0;
        for (double p : blocks)
            if (lufs(p) > gateLufs) sum += p, ++n;
        return n ? sum / double(n) : 0.0;
    };
    double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -120.f;
    // The gate is compared in LUFS, but the averaging is done on mean squares, since decibel
    // values can't be averaged as energy.
    double relative = gatedMean(lufs(absolute) - 10.0);
    return relative > 0 ? float(lufs(relative)) : -120.f;
}

}  // namespace

float IntegratedLufs(const Audio& audio) {
    return Integrated(audio.Frames(), audio.channels, audio.rate, [&](size_t i) { return double(audio.samples[i]); });
}

float IntegratedLufs(const std::vector<int16_t>& interleaved, int channels, int rate) {
    // Division drops an incomplete last frame, and a channel count of zero or less gives no
    // frames, which reads as -120.
    size_t frames = channels > 0 ? interleaved.size() / size_t(channels) : 0;
    return Integrated(frames, channels, rate, [&](size_t i) { return double(interleaved[i]) / 32768.0; });
}

void NormaliseIntegrated(Audio& audio, float targetLufs, float ceilingDb, float maxLimitDb) {
    float lufs = IntegratedLufs(audio);
    if (lufs <= -119.f) return;
    Level level = Measure(audio);
    // The second term caps the gain so that limiting stays within maxLimitDb. With a peak of -6
    // dB, a ceiling of -1 and maxLimitDb 6, the gain is at most 11 dB: the peak lands at +5 and
    // the limiter takes off 6.
    float gainDb = std::min(targetLufs - lufs, ceilingDb - level.peakDb + maxLimitDb);
    float gain = FromDb(gainDb);
    for (float& x : audio.samples) x *= gain;
    Limit(audio, FromDb(ceilingDb));
}

// Works out the gain each frame needs, spreads it over its neighbours, smooths it, then applies
// it. All channels of a frame share one gain, so the stereo balance holds.
void Limit(Audio& audio, float ceiling) {
    const size_t frames = audio.Frames(), ch = size_t(std::max(audio.channels, 1));
    if (frames == 0) return;
    const size_t look = size_t(audio.rate * 0.002);  // 2 ms look-ahead
    std::vector<float> need(frames, 1.f);
    for (size_t i = 0; i < frames; ++i) {
        float p = 0;
        for (size_t c = 0; c < ch; ++c) p = std::max(p, std::fabs(audio.samples[i * ch + c]));
        if (p > ceiling) need[i] = ceiling / p;
    }
    // minimum over a window of 2*look centred on each frame (monotonic deque)
    std::vector<float> lowest(frames);
    // Holds frame indices whose needs rise from front to back, so the front is the window's
    // minimum. The loop runs look frames past the end so that the last centres get their value
    // too.
    std::deque<size_t> q;
    for (size_t i = 0; i < frames + look; ++i) {
        if (i < frames) {
            while (!q.empty() && need[q.back()] >= need[i]) q.pop_back();
            q.push_back(i);
        }
        if (i >= look) {
            size_t centre = i - look;
            while (q.front() + look < centre) q.pop_front();
            lowest[centre] = need[q.front()];
        }
    }
    // slow release, then a box average of look frames: every averaged value comes from a
    // window holding the frame itself, so the gain never exceeds what the frame needs
    const float release = std::exp(-1.f / (audio.rate * 0.08f));
    float g = 1.f;
    for (size_t i = 0; i < frames; ++i) {
        // Falls at once to a lower need but climbs back towards 1 with a time constant of 80 ms.
        g = std::min(lowest[i], release * g + (1.f - release));
        lowest[i] = g;
    }
    double acc = 0;
    std::vector<float> smooth(frames);
    const size_t half = look / 2;
    for (size_t i = 0; i < frames + half; ++i) {
        if (i < frames) acc += lowest[i];
        if (i >= look && i - look < frames) acc -= lowest[i - look];
        if (i >= half) {
            // The window covers the look frames ending at i and is cut at both ends of the clip,
            // so the divisor is the count really summed. At 44100 Hz look is 88 and half 44, so
            // frame 0 averages the 45 values 0 to 44.
            size_t first = i + 1 >= look ? i + 1 - look : 0, last = std::min(i, frames - 1);
            size_t n = last - first + 1;
            smooth[i - half] = float(acc / double(n));
        }
    }
    for (size_t i = 0; i < frames; ++i) {
        float gain = std::min(smooth[i], need[i]);  // exact guard against rounding
        for (size_t c = 0; c < ch; ++c) audio.samples[i * ch + c] *= gain;
    }
}

void RemoveDcLoop(Audio& audio) {
    const size_t frames = audio.Frames(), ch = size_t(std::max(audio.channels, 1));
    for (size_t c = 0; c < ch; ++c) {
        Biquad f;
        f.SetHighpass(20.f, 0.707f);
        // The first pass discards its output and keeps the filter state, which then stands as if
        // the loop had already played once.
        for (size_t i = 0; i < frames; ++i) f.Process(audio.samples[i * ch + c]);
        for (size_t i = 0; i < frames; ++i) audio.samples[i * ch + c] = f.Process(audio.samples[i * ch + c]);
    }
}

void Normalise(Audio& audio, float targetRmsDb, float ceilingDb, float maxLimitDb) {
    Level level = Measure(audio);
    // Measure leaves rmsDb at -120 when no block passes its gate; scaling from that would apply a
    // huge gain to faint noise.
    if (level.rmsDb <= -119.f) return;  // silence: nothing to scale
    float gainDb = targetRmsDb - level.rmsDb;
    gainDb = std::min(gainDb, ceilingDb - level.peakDb + maxLimitDb);
    float gain = FromDb(gainDb);
    for (float& x : audio.samples) x *= gain;
    Limit(audio, FromDb(ceilingDb));
}

}  // namespace audiogen
