#pragma once
// Level measurement and normalisation shared by the sound and music tools.
//
// Loudness is a gated RMS: 50 ms blocks, those under -60 dBFS dropped, then those more than
// 12 dB under the mean of the rest dropped, so a short click is judged by its sounding part
// and not by the silence around it (the idea of LUFS gating, without its K-weighting).
#include <vector>

#include "tools/audiogen/Wav.h"

namespace audiogen {

struct Level {
    float rmsDb = -120.f;   // gated RMS, dBFS
    float peakDb = -120.f;  // sample peak, dBFS
};

Level Measure(const Audio& audio);
// Look-ahead peak limiter: no sample above ceiling (linear), gain changes smoothed.
void Limit(Audio& audio, float ceiling);
// Gain to the target loudness, limited to the ceiling; the limiter may take off at most
// maxLimitDb so that very peaky sounds (clicks) stay natural and end up quieter instead.
void Normalise(Audio& audio, float targetRmsDb, float ceilingDb, float maxLimitDb);

// 20 Hz high-pass of a loop, as a ring: the filter is primed with one pass over the loop so
// that its end and its start stay joined. Any channel count.
void RemoveDcLoop(Audio& audio);

float ToDb(float linear);
float FromDb(float db);

}  // namespace audiogen
