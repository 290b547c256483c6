#pragma once
// VideoDecoder: one video file decoded in order into RGBA frames and 16-bit sound.
//
// Plain and single-threaded: the VideoPlayer runs one on its worker thread, benchmarks and
// tools use it directly. FFmpeg stays inside VideoDecoder.cpp.
//
//   VideoDecoder d;
//   if (!d.Open(file, &why)) ...;             // why names the file and the reason
//   VideoFrame f; AudioChunk a;
//   while (auto got = d.Next(f, a); got != VideoDecoder::Got::End) ...
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct VideoInfo {
    int width = 0, height = 0;  // pixels
    double duration = 0;        // seconds, 0 when the container does not say
    double frameRate = 0;       // frames per second, 0 when unknown
    bool hasAudio = false;
    int audioChannels = 0;      // of the decoded sound: 1 or 2
    int audioRate = 0;          // Hz
};

struct VideoFrame {
    double pts = 0;               // seconds from the start of the file
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;    // width * height * 4, rows from the top
};

struct AudioChunk {
    double pts = 0;               // seconds from the start of the file
    std::vector<int16_t> samples; // interleaved, VideoInfo::audioChannels per frame
};

enum class VideoSound { Decode, Skip };

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False, with the reason in `error` (naming the file), when it has no decodable video.
    bool Open(const std::string& file, std::string* error, VideoSound sound = VideoSound::Decode);
    const VideoInfo& info() const;

    enum class Got { Video, Audio, End };
    // Decodes until the next picture (into `frame`, reusing its pixel buffer) or piece of
    // sound (into `audio`). Damaged packets are skipped (logged once); End at the end.
    Got Next(VideoFrame& frame, AudioChunk& audio);
    // Back to the first frame (looping); false when the file cannot seek.
    bool Rewind();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
