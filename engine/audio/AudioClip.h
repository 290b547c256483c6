#pragma once
// AudioClip: decoded sound (OGG through stb_vorbis, or WAV), 16-bit PCM. "Voices/step".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Resource.h"

namespace eng {

class AudioClip : public Resource {
public:
    std::string name;        // the file's base name ("step")
    int channels = 1;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // interleaved
    float length() const;    // seconds
    std::shared_ptr<void> buffer;  // the audio device's handle

    static std::vector<std::string> Extensions() { return {".ogg", ".wav"}; }
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& file);
};

}  // namespace eng
