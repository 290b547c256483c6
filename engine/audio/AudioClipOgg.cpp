// OGG Vorbis reader over stb_vorbis (the shared libstb provides the implementation).
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace eng {

namespace {
// Walks the Ogg pages: the file must be whole pages ending with the end-of-stream page.
// stb_vorbis stops quietly at a cut, so without this a truncated file would load as a
// shorter sound.
const char* CheckOggPages(std::string_view b) {
    size_t pos = 0;
    bool lastWasEnd = false;
    while (pos < b.size()) {
        if (b.size() - pos < 27) return "the file ends inside a page header (truncated)";
        if (b.compare(pos, 4, "OggS") != 0) return "damaged page structure";
        auto type = static_cast<unsigned char>(b[pos + 5]);
        size_t segments = static_cast<unsigned char>(b[pos + 26]);
        if (b.size() - pos < 27 + segments) return "the file ends inside a page header (truncated)";
        size_t body = 0;
        for (size_t i = 0; i < segments; i++) body += static_cast<unsigned char>(b[pos + 27 + i]);
        size_t end = pos + 27 + segments + body;
        if (end > b.size()) return "the file ends inside a page (truncated)";
        lastWasEnd = (type & 0x04) != 0;
        pos = end;
    }
    if (!lastWasEnd) return "the stream has no end page (truncated)";
    return nullptr;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::DecodeOgg(std::string_view bytes, const std::string& file) {
    auto refuse = [&](const char* why) -> std::shared_ptr<AudioClip> {
        Log::Error("audio clip '%s' refused: %s", file.c_str(), why);
        return nullptr;
    };
    if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") return refuse("not an Ogg file");
    if (bytes.size() > 0x7fffffff) return refuse("file too large");
    if (const char* why = CheckOggPages(bytes)) return refuse(why);

    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) return refuse("not a readable Vorbis stream");
    stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(v);
        return refuse("only mono and stereo are read");
    }
    std::vector<int16_t> samples;
    unsigned expected = stb_vorbis_stream_length_in_samples(v);
    if (expected > 0 && expected < (1u << 28)) samples.reserve(static_cast<size_t>(expected) * info.channels);
    std::vector<short> chunk(4096 * static_cast<size_t>(info.channels));
    for (;;) {
        int frames = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk.data(), static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(frames) * info.channels);
    }
    int decodeError = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    if (decodeError != VORBIS__no_error && decodeError != VORBIS_need_more_data)
        return refuse("damaged audio data");
    if (samples.empty()) return refuse("no audio in the stream");
    return FromSamples("", info.channels, static_cast<int>(info.sample_rate), std::move(samples));
}

}  // namespace eng
