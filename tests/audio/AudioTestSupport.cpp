/*
 * Makes the media files the tests feed to the engine and captures what the engine logs. WAV bytes
 * are put together in memory, while OGG and video files come from the sox and ffmpeg command
 * lines. Files are written under a temporary name with the process id in it and then renamed. An
 * OGG or video file that already exists is reused; a WAV file is written anew on each call.
 */
#include "tests/audio/AudioTestSupport.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/asset/Resources.h"

namespace audiotest {

namespace fs = std::filesystem;

namespace {
// Low byte first: 44100 (0xAC44) becomes 44 AC, and -2 becomes FE FF.
void Put16(std::string& s, int v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; i++) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Test programs run side by side: each file is made under a private name and moved into
// place whole, so no reader ever sees half of it.
bool MakeOnce(const std::string& file, const std::string& commandWithOut) {
    // Existence alone decides, the command is not compared, so different settings need a different
    // file name.
    if (fs::exists(file)) return true;
    fs::create_directories(fs::path(file).parent_path());
    // The temporary file sits in the target's own folder, which keeps the rename within one file
    // system, and ends in the target's name, so the tools still see its extension.
    std::string tmp = fs::path(file).parent_path() / ("tmp" + std::to_string(getpid()) + "_" + fs::path(file).filename().string());
    std::string cmd = commandWithOut;
    // The command must contain {out}: without it find gives npos and replace throws.
    cmd.replace(cmd.find("{out}"), 5, "'" + tmp + "'");
    if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0 || !fs::exists(tmp)) return false;
    fs::rename(tmp, file);
    return true;
}
}  // namespace

const std::string& MediaDir() {
    static const std::string dir = [] {
        std::string d = ROOMLOCK_BUILD_DIR "/test-media";
        fs::create_directories(d + "/Voices");
        fs::create_directories(d + "/Videos");
        return d;
    }();
    return dir;
}

void UseMediaRoots() {
    // Clearing the cache makes later loads search the new roots instead of returning assets found
    // under earlier ones.
    eng::Resources::SetRoots({MediaDir(), ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
    eng::Resources::ClearCache();
}

std::string WavBytes(int format, int channels, int rate, int bits, const std::string& data) {
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 44 header bytes less 8 is 36, so 400
    // data bytes give 436.
    Put32(s, static_cast<uint32_t>(36 + data.size()));
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, format);
    Put16(s, channels);
    Put32(s, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz 16-bit stereo gives 176400 and 4.
    Put32(s, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(s, channels * bits / 8);
    Put16(s, bits);
    s += "data";
    Put32(s, static_cast<uint32_t>(data.size()));
    return s + data;
}

void WriteWav(const std::string& file, int channels, int rate, int bits, double seconds, double amplitude) {
    auto frames = static_cast<size_t>(std::llround(seconds * rate));
    std::string data;
    for (size_t i = 0; i < frames; i++) {
        double v = amplitude * std::sin(2 * M_PI * 440 * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; c++) {
            // 8-bit WAV is unsigned around 128, so amplitude 0.5 swings about 64 either way;
            // 16-bit is signed around 0.
            if (bits == 8) data.push_back(static_cast<char>(static_cast<int>(std::lround(128 + 127 * v))));
            else Put16(data, static_cast<int>(std::lround(32767 * v)));
        }
    }
    WriteBytes(file, WavBytes(1, channels, rate, bits, data));
}

bool MakeOgg(const std::string& file, double seconds, int channels, int rate) {
    std::ostringstream cmd;
    cmd << "sox -n -r " << rate << " -c " << channels << " -t ogg {out} synth " << seconds << " sine 440 vol 0.5";
    return MakeOnce(file, cmd.str());
}

bool MakeVideo(const std::string& file, const std::string& picture, const std::string& sound, const std::string& codec) {
    std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i '" + picture + "'";
    if (!sound.empty()) cmd += " -f lavfi -i '" + sound + "'";
    cmd += " -c:v " + codec + " -pix_fmt yuv420p";
    if (!sound.empty()) {
        std::string ext = fs::path(file).extension().string();
        // The sound codec has to suit the container, which the extension picks.
        cmd += ext == ".mp4" ? " -c:a aac" : ext == ".webm" ? " -c:a libopus" : " -c:a libvorbis";
    }
    cmd += " {out}";
    return MakeOnce(file, cmd);
}

std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const std::string& file, const std::string& bytes) {
    fs::create_directories(fs::path(file).parent_path());
    std::string tmp = file + ".tmp" + std::to_string(getpid());
    {
        // The inner scope closes the stream, and so flushes it, before the rename shows the file
        // to others.
        std::ofstream out(tmp, std::ios::binary);
        out << bytes;
    }
    fs::rename(tmp, file);
}

LogCapture::LogCapture() {
    // The sink keeps this object's address, so a capture must not be copied or moved while it is
    // active.
    eng::Log::SetSink([](eng::LogLevel level, const std::string& text, void* user) {
        static_cast<LogCapture*>(user)->lines.emplace_back(level, text);
    }, this);
}

// This clears the sink rather than restoring an earlier one, so captures do not nest.
LogCapture::~LogCapture() { eng::Log::SetSink(nullptr, nullptr); }

// Both fragments must stand in the same logged line; an empty b matches any line.
bool LogCapture::Contains(eng::LogLevel level, const std::string& a, const std::string& b) const {
    for (auto& [l, t] : lines)
        if (l == level && t.find(a) != std::string::npos && (b.empty() || t.find(b) != std::string::npos)) return true;
    return false;
}

int LogCapture::Count(const std::string& text) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (auto& line : lines) n += line.second.find(text) != std::string::npos;
    return n;
}

}  // namespace audiotest
