#pragma once
// WAV files for the asset tools: 16-bit PCM out (with TPDF dither), PCM 16/24/32 or float in.
#include <optional>
#include <string>
#include <vector>

namespace audiogen {

struct Audio {
    int channels = 1;
    int rate = 44100;
    std::vector<float> samples;  // interleaved, full scale = 1
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return rate > 0 ? double(Frames()) / rate : 0.0; }
};

// False (and a message on stderr) when the file cannot be written.
bool WriteWav(const std::string& path, const Audio& audio);
// Empty (and a message on stderr) when the file is missing or not a WAV we read.
std::optional<Audio> ReadWav(const std::string& path);

}  // namespace audiogen
