#pragma once
// Level measurement and normalisation shared by the sound and music tools.
//
// Loudness is a gated RMS: 50 ms blocks, those under -60 dBFS dropped, then those more than
// 12 dB under the mean of the rest dropped, so a short click is judged by its sounding part
// and not by the silence around it (the idea of LUFS gating, without its K-weighting).
#include <cstdint>
#include <vector>

#include "tools/audiogen/Wav.h"

namespace audiogen {

struct Level {
    float rmsDb = -120.f;   // gated RMS, dBFS
    float peakDb = -120.f;  // sample peak, dBFS
};

Level Measure(const Audio& audio);

// EBU R128 integrated loudness (LUFS): K-weighted, 400 ms blocks every 100 ms, gated at
// -70 LUFS and then 10 LU under the mean of what is left. A clip shorter than one block is
// one block. -120 for silence.
float IntegratedLufs(const Audio& audio);
// The same over 16-bit samples as a decoder gives them (tests check the built files with it).
float IntegratedLufs(const std::vector<int16_t>& interleaved, int channels, int rate);
// Gain to the target integrated loudness, then the limiter as Normalise does.
void NormaliseIntegrated(Audio& audio, float targetLufs, float ceilingDb, float maxLimitDb);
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
