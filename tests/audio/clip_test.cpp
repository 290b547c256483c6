// Audio clips: WAV and OGG decoding, lengths, loading by path, refusing damaged files.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/asset/Resources.h"
#include "engine/audio/AudioClip.h"
#include "tests/audio/AudioTestSupport.h"

using namespace eng;
using audiotest::LogCapture;
using audiotest::MediaDir;

namespace {

// A bits value of 0 marks an OGG case, which sox makes instead of WriteWav.
struct LengthCase {
    const char* file;  // under Voices/
    int channels, rate, bits;
    double seconds;
};

TEST(AudioClip, DecodedClipsHaveTheirFilesLengthRateAndChannels) {
    const LengthCase cases[] = {
        {"wav8_mono.wav", 1, 22050, 8, 0.5},
        {"wav16_stereo.wav", 2, 44100, 16, 1.25},
        {"ogg_mono.ogg", 1, 44100, 0, 2.0},
        {"ogg_stereo.ogg", 2, 48000, 0, 0.75},
    };
    for (const auto& c : cases) {
        std::string file = MediaDir() + "/Voices/" + c.file;
        if (c.bits) audiotest::WriteWav(file, c.channels, c.rate, c.bits, c.seconds);
        else ASSERT_TRUE(audiotest::MakeOgg(file, c.seconds, c.channels, c.rate)) << "sox failed for " << c.file;
        auto clip = AudioClip::LoadFromFile(file);
        ASSERT_TRUE(clip) << c.file;
        EXPECT_EQ(clip->channels, c.channels) << c.file;
        EXPECT_EQ(clip->sampleRate, c.rate) << c.file;
        // The length may be off by one frame, since a file holds a whole number of them; at 22050
        // Hz that is about 45 microseconds.
        EXPECT_NEAR(clip->length(), c.seconds, 1.0 / c.rate + 1e-6) << c.file;
        // The name is the file name up to its first dot: "wav8_mono.wav" gives "wav8_mono".
        EXPECT_EQ(clip->name, std::string(c.file).substr(0, std::string(c.file).find('.'))) << c.file;
        // A 0.5-amplitude sine really came through, not silence.
        int peak = 0;
        for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // Half of full scale is 0.5 * 32768 = 16384. The margin leaves room for the coarse steps
        // of 8-bit samples and for the lossy Vorbis coding.
        EXPECT_NEAR(peak, 16384, 1200) << c.file;
    }
}

TEST(AudioClip, EightBitSamplesAreCentredOnZero) {
    // 0x80 is silence in 8-bit WAV, 0xFF the top, 0x00 the bottom.
    auto clip = AudioClip::DecodeWav(audiotest::WavBytes(1, 1, 8000, 8, std::string("\x80\xff\x00", 3)), "eight.wav");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->samples.size(), 3u);
    EXPECT_EQ(clip->samples[0], 0);
    // A byte b decodes to (b - 128) * 256, so 255 gives 32512 and 0 gives -32768, the lowest
    // 16-bit value.
    EXPECT_EQ(clip->samples[1], 127 * 256);
    EXPECT_EQ(clip->samples[2], -128 * 256);
}

TEST(AudioClip, LoadsByResourcePathWithoutExtension) {
    audiotest::UseMediaRoots();
    ASSERT_TRUE(audiotest::MakeOgg(MediaDir() + "/Voices/step.ogg", 0.3, 1));
    auto clip = Resources::Load<AudioClip>("Voices/step");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "step");
    EXPECT_EQ(clip->path, "Voices/step");
    // Compares the pointers, so a second decode with equal samples would not pass.
    EXPECT_EQ(Resources::Load<AudioClip>("Voices/step"), clip);  // cached
    // The capture starts after the good loads, so the error found below comes from the missing
    // path.
    LogCapture log;
    EXPECT_FALSE(Resources::Load<AudioClip>("Voices/nothing_here"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Voices/nothing_here"));
}

// Each damaged file is refused with an error naming it, and nothing crashes.
TEST(AudioClip, DamagedFilesAreRefusedWithAMessageNamingThem) {
    std::string good = MediaDir() + "/Voices/whole.ogg";
    ASSERT_TRUE(audiotest::MakeOgg(good, 1.0, 2));
    std::string ogg = audiotest::ReadBytes(good);
    // Guards the edits below, which write up to byte 119 and cut pieces off the end.
    ASSERT_GT(ogg.size(), 2000u);
    std::string badHeader = ogg, badPages = ogg;
    // The first Ogg page has 27 header bytes and one segment length, so its packet starts at byte
    // 28 with the packet type. Bytes 29 to 49 cover the "vorbis" tag and the fields after it,
    // while the page header stays as it was.
    for (size_t i = 29; i < 50; i++) badHeader[i] = static_cast<char>(0x5a);  // inside the identification header
    // The first page ends at byte 58 (28 + a 30-byte identification packet), so this range also
    // wipes the start of the second page's header.
    for (size_t i = 28; i < 120; i++) badPages[i] = static_cast<char>(0x5a);  // across the first page boundary
    std::string pcm(400, '\0');

    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Each `why` is a fragment the error has to contain, so a file refused for another reason
    // fails the test. The WAV cases from WavBytes share one harmless payload and differ in a
    // header value, which must be what causes the refusal.
    const Case cases[] = {
        {"text.ogg", "this is not audio at all", "not an Ogg file"},
        {"empty.ogg", "", "not an Ogg file"},
        {"bad_header.ogg", badHeader, "Vorbis"},
        {"bad_pages.ogg", badPages, "damaged"},
        {"half.ogg", ogg.substr(0, ogg.size() / 2), "truncated"},
        {"cut_end.ogg", ogg.substr(0, ogg.size() - 10), "truncated"},
        {"header_only.ogg", ogg.substr(0, 20), "truncated"},
        {"text.wav", "RIFF....WAVE but nothing else", "no format chunk"},
        {"float.wav", audiotest::WavBytes(3, 1, 44100, 32, pcm), "PCM"},
        {"deep.wav", audiotest::WavBytes(1, 1, 44100, 24, pcm), "8- and 16-bit"},
        {"surround.wav", audiotest::WavBytes(1, 6, 44100, 16, pcm), "mono and stereo"},
        {"no_rate.wav", audiotest::WavBytes(1, 1, 0, 16, pcm), "sample rate"},
    };
    for (const auto& c : cases) {
        std::string file = MediaDir() + "/Voices/bad_" + c.name;
        audiotest::WriteBytes(file, c.bytes);
        // A fresh capture for each case keeps an earlier case's message from satisfying this one.
        LogCapture log;
        EXPECT_FALSE(AudioClip::LoadFromFile(file)) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, file, c.why)) << c.name << ": " << (log.lines.empty() ? "(nothing logged)" : log.lines.back().second);
    }
}

// Bytes flipped inside the audio packets (the page structure intact) never crash the decoder:
// each variant either decodes or is refused with a message.
TEST(AudioClip, CorruptedPacketsDecodeOrAreRefusedButNeverCrash) {
    std::string good = MediaDir() + "/Voices/mutate.ogg";
    ASSERT_TRUE(audiotest::MakeOgg(good, 0.5, 1));
    const std::string ogg = audiotest::ReadBytes(good);
    // The fixed seed makes the 200 variants the same on every run, so a failing variant number can
    // be reproduced. Unsigned overflow wraps by definition, which the generator relies on.
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int variant = 0; variant < 200; variant++) {
        std::string bytes = ogg;
        for (int k = 0; k < 8; k++) {
            size_t at = 58 + next() % (bytes.size() - 58);  // past the first page
            // Takes bits 16 to 23, because the low bits of such a generator repeat after short
            // cycles.
            bytes[at] = static_cast<char>(next() >> 16);
        }
        LogCapture log;
        auto clip = AudioClip::DecodeOgg(bytes, "mutate.ogg");
        if (!clip) {
            // A variant that still decodes passes whatever it sounds like; a refused one must have
            // logged the clip's name.
            EXPECT_TRUE(log.Contains(LogLevel::Error, "mutate.ogg")) << variant;
        }
    }
}

// Long clips stay encoded; their reader gives exactly the samples of a whole decode, from the
// start in any chunk size and from any frame after a seek.
TEST(AudioClip, AStreamedClipReadsTheSamplesOfTheDecodedOne) {
    std::string file = MediaDir() + "/Voices/long.ogg";
    ASSERT_TRUE(audiotest::MakeOgg(file, 1.5, 2));
    const std::string bytes = audiotest::ReadBytes(file);
    auto whole = AudioClip::DecodeOgg(bytes, "long.ogg");
    ASSERT_TRUE(whole);
    // streamAbove is shared by all clips. It is put back before the first assertion that follows,
    // since a failed ASSERT leaves the function and would leak the changed limit into later tests.
    double before = AudioClip::streamAbove;
    AudioClip::streamAbove = 1.0;
    auto streamed = AudioClip::LoadFromFile(file);
    auto shortOne = AudioClip::StreamOgg(bytes, "long.ogg");
    // The clip lasts 1.5 s: above the limit of 1.0 it is streamed, below the limit of 2.0
    // StreamOgg decodes it whole.
    AudioClip::streamAbove = 2.0;
    auto decoded = AudioClip::StreamOgg(bytes, "long.ogg");
    AudioClip::streamAbove = before;
    ASSERT_TRUE(streamed && shortOne && decoded);
    EXPECT_TRUE(streamed->streamed());
    EXPECT_TRUE(streamed->samples.empty());
    EXPECT_FALSE(decoded->streamed()) << "a clip under the limit is decoded whole";
    EXPECT_EQ(decoded->samples, whole->samples);
    EXPECT_EQ(streamed->frameCount(), whole->frameCount());
    EXPECT_FLOAT_EQ(streamed->length(), whole->length());
    EXPECT_EQ(streamed->channels, 2);

    auto reader = streamed->OpenReader();
    ASSERT_TRUE(reader);
    // 777 frames are 1554 stereo samples. The odd size does not line up with Vorbis blocks, whose
    // sizes are powers of two, so reads have to carry on from the middle of a block.
    std::vector<int16_t> read, chunk(777 * 2);
    // Read counts frames, not samples, hence n * 2, and 0 ends the loop. The 66150 frames are 85 *
    // 777 + 105, so the last piece is shorter than the chunk and only its filled part may be
    // appended.
    for (size_t n; (n = reader->Read(chunk.data(), 777)) > 0;) read.insert(read.end(), chunk.begin(), chunk.begin() + n * 2);
    // Read can also stop early on bad data, so the flag is checked apart from the samples.
    EXPECT_FALSE(reader->damaged());
    EXPECT_EQ(read, whole->samples);
    const int64_t at = 30001;
    ASSERT_TRUE(reader->Seek(at));
    size_t n = reader->Read(chunk.data(), 777);
    // The comparison below covers the whole chunk, so a short read has to fail here first.
    ASSERT_EQ(n, 777u);
    // Frame 30001 starts at sample 60002 of the interleaved stereo data.
    EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), whole->samples.begin() + at * 2)) << "a seek lands on its frame";
    EXPECT_FALSE(whole->OpenReader()) << "a decoded clip has no reader";
}

TEST(AudioClip, WavWithShortDataChunkKeepsWhatIsThereAndWarns) {
    std::string bytes = audiotest::WavBytes(1, 1, 8000, 16, std::string(200, '\x01'));
    // The header was built for 200 data bytes and still says so, while only 100 follow it.
    bytes.resize(bytes.size() - 100);  // 50 of 100 samples remain
    LogCapture log;
    auto clip = AudioClip::DecodeWav(bytes, "short.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples.size(), 50u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "short.wav"));
}

}  // namespace
