// WAV reader: RIFF/WAVE with PCM 8- or 16-bit samples, mono or stereo.
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
// Assembling the value from bytes makes alignment and the host's byte order irrelevant: 44 AC 00
// 00 (hex) gives 0xAC44, which is 44100. The top byte is widened to unsigned before its shift,
// which could otherwise reach the sign bit of an int. The caller makes sure four bytes are there.
uint32_t U32(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
uint16_t U16(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
}  // namespace

// Walks the chunks in file order, remembers the latest format chunk and returns at the first data
// chunk. A refusal logs its reason with the file name and answers null.
std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::string_view bytes, const std::string& file) {
    auto refuse = [&](const char* why) -> std::shared_ptr<AudioClip> {
        Log::Error("audio clip '%s' refused: %s", file.c_str(), why);
        return nullptr;
    };
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return refuse("not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    // The chunk header must fit whole, so the subtraction for available below can't wrap.
    while (pos + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(pos, 4);
        uint32_t size = U32(bytes.data() + pos + 4);
        size_t body = pos + 8;
        size_t available = bytes.size() - body;
        if (id == "fmt ") {
            // The claimed size and the bytes really present are tested apart, as either may fall
            // short.
            if (size < 16 || available < 16) return refuse("format chunk too short");
            const char* f = bytes.data() + body;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            bits = U16(f + 14);
            // The extensible header carries the real format in the first two bytes of its GUID.
            if (format == kFormatExtensible && size >= 26 && available >= 26) format = U16(f + 24);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return refuse("data chunk before the format chunk");
            if (format != kFormatPcm) return refuse("only PCM samples are read (the file is compressed or float)");
            // This check and the next keep frameBytes between 1 and 4, so the division below never
            // sees zero.
            if (bits != 8 && bits != 16) return refuse("only 8- and 16-bit samples are read");
            if (channels != 1 && channels != 2) return refuse("only mono and stereo are read");
            if (rate == 0 || rate > 384000) return refuse("sample rate out of range");
            size_t dataSize = size;
            if (dataSize > available) {
                // Writers that stream leave the size unset; play what is there and say so.
                if (size != 0xFFFFFFFFu && size != 0)
                    Log::Warning("audio clip '%s': data chunk claims %u bytes but only %zu are present; reading those",
                                 file.c_str(), size, available);
                dataSize = available;
            }
            size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
            // A partial last frame is dropped: 10 bytes of 16-bit stereo make 2 frames, so 4
            // samples.
            size_t frames = dataSize / frameBytes;
            std::vector<int16_t> samples(frames * channels);
            const char* d = bytes.data() + body;
            if (bits == 16) {
                for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(U16(d + 2 * i));
            } else {
                // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768
                // and 255 becomes 32512.
                for (size_t i = 0; i < samples.size(); i++)
                    samples[i] = static_cast<int16_t>((static_cast<int>(static_cast<unsigned char>(d[i])) - 128) * 256);
            }
            return FromSamples("", channels, static_cast<int>(rate), std::move(samples));
        }
        // Chunks are padded to an even size.
        size_t next = body + size + (size & 1);
        // Where size_t has 32 bits a huge chunk size can wrap the sum; going back to an earlier
        // position would loop forever.
        if (next <= pos) break;
        pos = next;
    }
    return refuse(haveFormat ? "no data chunk (file truncated?)" : "no format chunk");
}

}  // namespace eng
