#pragma once
// AudioClip: decoded sound (OGG through libvorbisfile, or WAV), 16-bit PCM. "Voices/step".
//
// Decoding runs on whichever thread loads the resource (scene loads preload on a worker), so
// it makes no device calls; the audio device creates its buffer lazily on the main thread the
// first time the clip plays. A file that cannot be decoded, or that ends before its stream
// does, is refused with a message naming it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset/Resource.h"

namespace eng {

class AudioClip : public Resource {
public:
    std::string name;        // the file's base name ("step")
    int channels = 1;        // 1 or 2
    int sampleRate = 44100;  // Hz
    std::vector<int16_t> samples;  // interleaved
    float length() const;    // seconds
    int frameCount() const;  // samples per channel
    std::shared_ptr<void> buffer;  // the audio device's handle

    static std::vector<std::string> Extensions() { return {".ogg", ".wav"}; }
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& file);

    // Decoders over bytes already in memory; `file` only names the source in messages.
    static std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, const std::string& file);
    static std::shared_ptr<AudioClip> DecodeOgg(std::string_view bytes, const std::string& file);
    // A clip made in code (tests, generated sounds, video sound tracks).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<int16_t> samples);
};

}  // namespace eng
