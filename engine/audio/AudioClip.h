#pragma once
// AudioClip: decoded sound (OGG through libvorbisfile, or WAV), 16-bit PCM. "Voices/step".
//
// Decoding runs on whichever thread loads the resource (scene loads preload on a worker), so
// it makes no device calls; the audio device creates its buffer lazily on the main thread the
// first time the clip plays. A file that cannot be decoded, or that ends before its stream
// does, is refused with a message naming it.
//
// Long OGG clips (music) are not decoded at load: the clip keeps the file's bytes and the
// device decodes them in chunks while it plays (OpenReader), so 90 s of music costs its
// compressed size instead of 15 MB of samples and its load is a header read.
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
    std::vector<int16_t> samples;  // interleaved; empty for a streamed clip
    float length() const;    // seconds
    int frameCount() const;  // samples per channel
    std::shared_ptr<void> buffer;  // the audio device's handle

    // OGG files longer than this many seconds are streamed.
    static inline double streamAbove = 10;
    std::shared_ptr<const std::string> encoded;  // the file, for a streamed clip
    int64_t streamFrames = 0;
    bool streamed() const { return encoded != nullptr; }

    // Decodes a streamed clip from any frame; the same samples DecodeOgg gives.
    class Reader {
    public:
        virtual ~Reader() = default;
        // Up to `frames` frames into `out` (interleaved); fewer at the end, 0 there or on damage.
        virtual size_t Read(int16_t* out, size_t frames) = 0;
        virtual bool Seek(int64_t frame) = 0;
        virtual bool damaged() const = 0;
    };
    // Null unless streamed (or when the stream cannot be opened, which is logged).
    std::unique_ptr<Reader> OpenReader() const;

    static std::vector<std::string> Extensions() { return {".ogg", ".wav"}; }
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& file);

    // Decoders over bytes already in memory; `file` only names the source in messages.
    static std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, const std::string& file);
    static std::shared_ptr<AudioClip> DecodeOgg(std::string_view bytes, const std::string& file);
    // The same checks as DecodeOgg, then the header only: a clip that decodes as it plays.
    static std::shared_ptr<AudioClip> StreamOgg(std::string bytes, const std::string& file);
    // A clip made in code (tests, generated sounds, video sound tracks).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<int16_t> samples);
};

}  // namespace eng
