#pragma once
// Shared pieces of the audio and video tests: media made at test time in the build folder,
// and a log capture.
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace audiotest {

// The folder test media are written to (created on first use); it is also put first among
// the resource roots by UseMediaRoots, so "Voices/tone" finds <folder>/Voices/tone.ogg.
const std::string& MediaDir();
void UseMediaRoots();

// A sine tone as a WAV file: `bits` 8 or 16, `channels` 1 or 2.
void WriteWav(const std::string& file, int channels, int rate, int bits, double seconds, double amplitude = 0.5);
// Little-endian RIFF bytes for any header values, for the refusal cases.
std::string WavBytes(int format, int channels, int rate, int bits, const std::string& data);
// An OGG Vorbis sine tone made with sox; false when sox failed.
bool MakeOgg(const std::string& file, double seconds, int channels, int rate = 44100);
// A video made with ffmpeg from its lavfi sources, e.g. "color=c=red:s=320x240:d=2:r=25",
// with a sine sound track when `sound` is not empty ("sine=f=440:d=2"). `codec` picks the
// video codec (libx264, libvpx-vp9, libtheora); the file extension picks the container.
bool MakeVideo(const std::string& file, const std::string& picture, const std::string& sound,
               const std::string& codec = "libx264");

std::string ReadBytes(const std::string& file);
void WriteBytes(const std::string& file, const std::string& bytes);

// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    bool Contains(eng::LogLevel level, const std::string& a, const std::string& b = "") const;
    int Count(const std::string& text) const;
    std::vector<std::pair<eng::LogLevel, std::string>> lines;
};

}  // namespace audiotest
