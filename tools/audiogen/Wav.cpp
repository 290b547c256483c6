/*
 * Converts between float samples and WAV bytes, holding the whole file in memory both ways.
 * Writing builds a fixed 44-byte header and 16-bit samples in one string, then stores it in a
 * single call. Reading walks the chunks in file order, remembers the format and returns at the
 * first data chunk. Numbers are put together and taken apart byte by byte, low byte first, so the
 * host's byte order does not matter.
 */
#include "tools/audiogen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "tools/audiogen/Dsp.h"

namespace audiogen {

static void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

static void Put32(std::string& s, uint32_t v) {
    Put16(s, uint16_t(v & 0xFFFF));
    Put16(s, uint16_t(v >> 16));
}

bool WriteWav(const std::string& path, const Audio& audio) {
    const uint32_t dataBytes = uint32_t(audio.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // RIFF counts what follows this field, so the first 8 of the 44 header bytes are left out: 100
    // mono samples give 200 data bytes, 236 here and a file of 244.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, uint16_t(audio.channels));
    Put32(out, uint32_t(audio.rate));
    Put32(out, uint32_t(audio.rate * audio.channels * 2));
    Put16(out, uint16_t(audio.channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    // A fixed seed makes the same samples give the same bytes on every run.
    Rng dither(0xD17E);
    for (float x : audio.samples) {
        // TPDF dither of one step keeps quiet tails free of quantisation buzz
        float v = x * 32767.f + (dither.Uniform() - dither.Uniform());
        // Dither can push a full-scale sample one step past the limit, so the clamp must come
        // before the narrowing cast, which would otherwise wrap.
        Put16(out, uint16_t(int16_t(std::clamp(std::lround(v), -32767L, 32767L))));
    }
    std::ofstream f(path, std::ios::binary);
    if (!f || !f.write(out.data(), std::streamsize(out.size()))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

static uint32_t Get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
static uint16_t Get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

std::optional<Audio> ReadWav(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto fail = [&](const char* why) -> std::optional<Audio> {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), why);
        return std::nullopt;
    };
    if (!f && bytes.empty()) return fail("cannot read");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) || std::memcmp(p + 8, "WAVE", 4)) return fail("not a WAV file");
    Audio a;
    int format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = Get32(p + at + 4);
        // A chunk may claim more bytes than the file holds; only those present are read.
        size_t body = at + 8, avail = std::min<size_t>(size, bytes.size() - body);
        if (!std::memcmp(p + at, "fmt ", 4) && avail >= 16) {
            format = Get16(p + body);
            a.channels = Get16(p + body + 2);
            a.rate = int(Get32(p + body + 4));
            bits = Get16(p + body + 14);
            // In the extensible layout the real format code is the first two bytes of the
            // subformat field.
            if (format == 0xFFFE && avail >= 26) format = Get16(p + body + 24);  // extensible
        } else if (!std::memcmp(p + at, "data", 4)) {
            if (a.channels <= 0 || bits == 0) return fail("data before format");
            const int bytesPer = bits / 8;
            size_t n = avail / size_t(bytesPer);
            a.samples.resize(n);
            const unsigned char* d = p + body;
            for (size_t i = 0; i < n; ++i, d += bytesPer) {
                // Integers are divided by 2^(bits-1), so the lowest value becomes exactly -1. The
                // 24-bit case fills the top three bytes and shifts down to carry the sign: FF FF
                // FF becomes -1 / 8388608.
                if (format == 1 && bits == 16) a.samples[i] = float(int16_t(Get16(d))) / 32768.f;
                else if (format == 1 && bits == 24) a.samples[i] = float(int32_t(uint32_t(d[0] << 8 | d[1] << 16 | d[2] << 24)) >> 8) / 8388608.f;
                else if (format == 1 && bits == 32) a.samples[i] = float(int32_t(Get32(d))) / 2147483648.f;
                else if (format == 3 && bits == 32) {
                    uint32_t u = Get32(d);
                    std::memcpy(&a.samples[i], &u, 4);
                } else return fail("unsupported sample format");
            }
            return a;
        }
        // Chunks are padded to an even length: a size of 5 advances 8 + 6 bytes.
        at = body + size + (size & 1);
    }
    return fail("no data chunk");
}

}  // namespace audiogen
