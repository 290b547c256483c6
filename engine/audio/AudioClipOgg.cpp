// OGG Vorbis reader over libvorbisfile, the reference decoder (it survives damaged streams that
// made other decoders free what they never allocated).
#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"


namespace eng {

namespace {
// Walks the Ogg pages: the file must be whole pages ending with the end-of-stream page.
// The decoder stops quietly at a cut, so without this a truncated file would load as a
// shorter sound.
const char* CheckOggPages(std::string_view b) {
    size_t pos = 0;
    bool lastWasEnd = false;
    while (pos < b.size()) {
        // 27 bytes is the fixed part of an Ogg page header; the segment table follows it.
        if (b.size() - pos < 27) return "the file ends inside a page header (truncated)";
        if (b.compare(pos, 4, "OggS") != 0) return "damaged page structure";
        // Byte 5 holds the page flags and byte 26 the number of table entries.
        auto type = static_cast<unsigned char>(b[pos + 5]);
        size_t segments = static_cast<unsigned char>(b[pos + 26]);
        if (b.size() - pos < 27 + segments) return "the file ends inside a page header (truncated)";
        size_t body = 0;
        // Each table byte is the length of one segment, and their sum is the page body. Two
        // segments of 255 and 10 bytes give a body of 265 and a page of 27 + 2 + 265 = 294 bytes.
        for (size_t i = 0; i < segments; i++) body += static_cast<unsigned char>(b[pos + 27 + i]);
        size_t end = pos + 27 + segments + body;
        if (end > b.size()) return "the file ends inside a page (truncated)";
        // Overwritten on each page, so only the flag of the last page counts and several streams
        // in a row are accepted.
        lastWasEnd = (type & 0x04) != 0;
        pos = end;
    }
    if (!lastWasEnd) return "the stream has no end page (truncated)";
    return nullptr;
}
}  // namespace

namespace {
// libvorbisfile reads from our bytes in memory.
struct MemoryFile {
    // Only a view: the bytes must outlive this struct and the decoder that reads through it.
    std::string_view bytes;
    size_t pos = 0;
};
// Follows fread: copies what is left, up to the request, and answers in whole items, 0 at the end.
// The subtraction cannot wrap because MemSeek keeps `pos` within the bytes.
size_t MemRead(void* out, size_t size, size_t count, void* src) {
    auto* m = static_cast<MemoryFile*>(src);
    size_t want = size * count;
    size_t n = std::min(want, m->bytes.size() - m->pos);
    if (n) std::memcpy(out, m->bytes.data() + m->pos, n);
    m->pos += n;
    return size ? n / size : 0;
}
// Follows fseek: a target outside the bytes answers -1 and leaves the position alone, while the
// very end is allowed.
int MemSeek(void* src, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryFile*>(src);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                                                   : static_cast<ogg_int64_t>(m->bytes.size());
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
    m->pos = static_cast<size_t>(to);
    return 0;
}
long MemTell(void* src) { return static_cast<long>(static_cast<MemoryFile*>(src)->pos); }
}  // namespace

namespace {
// Decodes a streamed clip piece by piece as it is asked for. Open must succeed first; until then
// Read gives 0 and Seek false. It shares ownership of the encoded bytes, so it can outlive its
// clip. The decoder keeps a pointer to mem_, so the object has to stay where it was opened.
class OggReader final : public AudioClip::Reader {
public:
    OggReader(std::shared_ptr<const std::string> bytes, int channels) : bytes_(std::move(bytes)), mem_{*bytes_}, channels_(channels) {}
    ~OggReader() override {
        // Only a successful open leaves something in vf_ to release.
        if (open_) ov_clear(&vf_);
    }
    bool Open() {
        // No close callback, since the bytes belong to the shared string.
        ov_callbacks io{MemRead, MemSeek, nullptr, MemTell};
        open_ = ov_open_callbacks(&mem_, &vf_, nullptr, 0, io) == 0;
        return open_;
    }
    size_t Read(int16_t* out, size_t frames) override {
        if (!open_ || damaged_) return 0;
        size_t done = 0;
        auto* bytes = reinterpret_cast<char*>(out);
        // Counted in bytes: 512 stereo frames are 2048.
        size_t want = frames * channels_ * sizeof(int16_t);
        while (done < want) {
            int section = 0;
            // ov_read often gives less than asked, hence the loop. The cap keeps the size within
            // int, and 0, 2, 1 ask for little-endian, 16-bit, signed samples.
            long got = ov_read(&vf_, bytes + done, static_cast<int>(std::min<size_t>(want - done, 1 << 20)), 0, 2, 1, &section);
            if (got == 0) break;
            vorbis_info* cur = got > 0 ? ov_info(&vf_, section) : nullptr;
            // A file may chain streams with different channel counts, which would break the
            // interleaving of `out`, so a change counts as damage. Further reads then give 0 until
            // a Seek.
            if (got < 0 || !cur || cur->channels != channels_) {
                damaged_ = true;
                break;
            }
            done += static_cast<size_t>(got);
        }
        // Frames decoded before the damage or the end are still handed over.
        return done / (channels_ * sizeof(int16_t));
    }
    bool Seek(int64_t frame) override {
        if (!open_) return false;
        // Lets reading be tried again from the new position after damage.
        damaged_ = false;
        return ov_pcm_seek(&vf_, std::max<int64_t>(frame, 0)) == 0;
    }
    bool damaged() const override { return damaged_; }

private:
    // Must stay declared before mem_, which is initialised from it; members are built in
    // declaration order.
    std::shared_ptr<const std::string> bytes_;
    MemoryFile mem_;
    int channels_;
    OggVorbis_File vf_{};
    bool open_ = false, damaged_ = false;
};
}  // namespace

// Each reader has its own decoder and position over the same shared bytes, so one clip can be read
// at several places at once.
std::unique_ptr<AudioClip::Reader> AudioClip::OpenReader() const {
    if (!encoded) return nullptr;
    auto r = std::make_unique<OggReader>(encoded, channels);
    if (!r->Open()) {
        Log::Error("audio clip '%s': the stream cannot be opened again", name.c_str());
        return nullptr;
    }
    return r;
}

// Checks the whole page structure, opens the stream to read its format and length, and then either
// keeps the bytes for playback or passes them to DecodeOgg.
std::shared_ptr<AudioClip> AudioClip::StreamOgg(std::string bytes, const std::string& file) {
    auto refuse = [&](const char* why) -> std::shared_ptr<AudioClip> {
        Log::Error("audio clip '%s' refused: %s", file.c_str(), why);
        return nullptr;
    };
    if (bytes.size() < 4 || bytes.compare(0, 4, "OggS") != 0) return refuse("not an Ogg file");
    // Keeps positions within a 32-bit long, the type MemTell answers in.
    if (bytes.size() > 0x7fffffff) return refuse("file too large");
    if (const char* why = CheckOggPages(bytes)) return refuse(why);
    // `bytes` is given up here, so everything below reads through `shared`.
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    {
        MemoryFile mem{*shared};
        OggVorbis_File vf;
        ov_callbacks io{MemRead, MemSeek, nullptr, MemTell};
        if (ov_open_callbacks(&mem, &vf, nullptr, 0, io) != 0) return refuse("not a readable Vorbis stream");
        vorbis_info* info = ov_info(&vf, -1);
        ogg_int64_t total = ov_pcm_total(&vf, -1);
        // Streaming needs one mono or stereo stream of known length and usable rate. With the
        // default limit of 10 s at 44100 Hz, 441000 frames are decoded whole and 441001 are
        // streamed. The upper bound keeps the frame count within int.
        bool stream = info && (info->channels == 1 || info->channels == 2) && info->rate > 0 && info->rate <= 192000 &&
                      ov_streams(&vf) == 1 && total > 0 && static_cast<double>(total) / info->rate > streamAbove &&
                      total < (int64_t{1} << 30);
        std::shared_ptr<AudioClip> clip;
        if (stream) {
            clip = FromSamples("", info->channels, static_cast<int>(info->rate), {});
            clip->encoded = shared;
            clip->streamFrames = total;
        }
        // `info` points into vf, so the clip had to take its values before this.
        ov_clear(&vf);
        if (clip) return clip;
    }
    // Short (or unusual) clips are decoded whole, with every check.
    return DecodeOgg(*shared, file);
}

// Decodes the whole stream into memory. Any damage refuses the clip instead of returning the part
// decoded so far.
std::shared_ptr<AudioClip> AudioClip::DecodeOgg(std::string_view bytes, const std::string& file) {
    auto refuse = [&](const char* why) -> std::shared_ptr<AudioClip> {
        Log::Error("audio clip '%s' refused: %s", file.c_str(), why);
        return nullptr;
    };
    if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") return refuse("not an Ogg file");
    if (bytes.size() > 0x7fffffff) return refuse("file too large");
    if (const char* why = CheckOggPages(bytes)) return refuse(why);

    MemoryFile mem{bytes};
    OggVorbis_File vf;
    ov_callbacks io{MemRead, MemSeek, nullptr, MemTell};
    if (ov_open_callbacks(&mem, &vf, nullptr, 0, io) != 0) return refuse("not a readable Vorbis stream");
    // From here on vf is open and ov_clear releases everything it holds, whatever went wrong.
    struct Close {
        OggVorbis_File* f;
        ~Close() { ov_clear(f); }
    } close{&vf};
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || (info->channels != 1 && info->channels != 2)) return refuse("only mono and stereo are read");
    if (info->rate <= 0 || info->rate > 192000) return refuse("unusable sample rate");
    // Copied so that later sections of the file can be compared with the first.
    const int channels = info->channels;
    std::vector<int16_t> samples;
    ogg_int64_t expected = ov_pcm_total(&vf, -1);
    // Only a saving on reallocation: with an unknown or very large total the vector grows as data
    // arrives.
    if (expected > 0 && expected < (1 << 28)) samples.reserve(static_cast<size_t>(expected) * channels);
    std::vector<char> chunk(8192 * sizeof(int16_t));
    int section = 0;
    for (;;) {
        long got = ov_read(&vf, chunk.data(), static_cast<int>(chunk.size()), 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) return refuse("damaged audio data");
        vorbis_info* cur = ov_info(&vf, section);
        if (!cur || cur->channels != channels) return refuse("the channel count changes inside the stream");
        // `got` is in bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
        size_t n = static_cast<size_t>(got) / sizeof(int16_t);
        size_t at = samples.size();
        samples.resize(at + n);
        std::memcpy(samples.data() + at, chunk.data(), n * sizeof(int16_t));
        // Counts samples over all channels; 2^30 of them take 2 GiB. Tested after each chunk, so
        // it is passed by less than one chunk.
        if (samples.size() > (size_t{1} << 30)) return refuse("longer than a sound clip may be");
    }
    if (samples.empty()) return refuse("no audio in the stream");
    // The name is left empty here for LoadFromFile to fill in.
    return FromSamples("", channels, static_cast<int>(info->rate), std::move(samples));
}

}  // namespace eng
