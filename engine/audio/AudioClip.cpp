/*
 * Holds the parts of a sound clip that do not depend on its format: its length, the choice of
 * decoder by file extension, and clips made from samples in memory. LoadFromFile hands OGG bytes
 * to StreamOgg, which itself decides between streaming and decoding at once, and then names the
 * clip after the file.
 */
#include "engine/audio/AudioClip.h"

#include <cctype>
#include <filesystem>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"

namespace eng {

float AudioClip::length() const {
    if (sampleRate <= 0 || channels <= 0) return 0;
    return static_cast<float>(static_cast<double>(frameCount()) / sampleRate);
}

// A streamed clip has no samples, so its count is the total stored at load. Otherwise 1000
// interleaved stereo samples make 500 frames.
int AudioClip::frameCount() const {
    if (streamed()) return static_cast<int>(streamFrames);
    return channels > 0 ? static_cast<int>(samples.size() / static_cast<size_t>(channels)) : 0;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& file) {
    auto bytes = Resources::ReadFile(file);
    if (!bytes) return nullptr;
    std::string ext = std::filesystem::path(file).extension().string();
    // The cast matters because tolower is undefined for negative char values.
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::shared_ptr<AudioClip> clip;
    if (ext == ".wav")
        clip = DecodeWav(*bytes, file);
    else if (ext == ".ogg")
        clip = StreamOgg(std::move(*bytes), file);
    else
        Log::Error("audio clip '%s': unknown file type '%s' (OGG and WAV are read)", file.c_str(), ext.c_str());
    if (clip) clip->name = std::filesystem::path(file).stem().string();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<int16_t> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    // Unusable values are replaced, not refused.
    clip->channels = channels < 1 ? 1 : channels;
    clip->sampleRate = sampleRate < 1 ? 44100 : sampleRate;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace eng
