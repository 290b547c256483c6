// Audio and video decoding: a 60-second OGG into PCM, and 1280x720 video into RGBA frames.
// Inputs are made at start-up with sox and ffmpeg under the build's temporary folder.
// And the mix of one frame on the loopback device, dry or in a room (reverb and an ambience
// bed): the difference is what a level's acoustics cost per frame.
//
//   ./build/bench_audio
//   ./build/bench_audio --benchmark_filter=FrameMix
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/asset/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Reverb.h"
#include "engine/base/Log.h"
#include "engine/video/VideoDecoder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

const std::string& Dir() {
    static const std::string d = [] {
        std::string p = fs::temp_directory_path() / ("roomlock-bench-" + std::to_string(getuid()));
        fs::create_directories(p);
        return p;
    }();
    return d;
}

// Made once per machine; the private name keeps a half-written file out of sight.
std::string Make(const std::string& name, const std::string& command) {
    std::string file = Dir() + "/" + name;
    if (fs::exists(file)) return file;
    std::string tmp = Dir() + "/tmp" + std::to_string(getpid()) + "_" + name;
    std::string cmd = command;
    cmd.replace(cmd.find("{out}"), 5, "'" + tmp + "'");
    cmd += " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) fs::rename(tmp, file);
    return file;
}

void OggDecode60s(benchmark::State& state) {
    std::string file = Make("music60.ogg", "sox -n -r 44100 -c 2 -t ogg {out} synth 60 sine 220 vol 0.5");
    auto bytes = Resources::ReadFile(file);
    if (!bytes) {
        state.SkipWithError("sox could not make the OGG input");
        return;
    }
    for (auto _ : state) {
        auto clip = AudioClip::DecodeOgg(*bytes, file);
        benchmark::DoNotOptimize(clip);
        if (!clip) state.SkipWithError("decode failed");
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(OggDecode60s)->Unit(benchmark::kMillisecond)->MinTime(2);

void VideoDecode720p(benchmark::State& state, const std::string& name, const std::string& codec) {
    std::string file = Make(name, "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=1280x720:d=10:r=30 -f lavfi -i "
                                  "sine=f=440:d=10 -c:v " + codec + " -pix_fmt yuv420p {out}");
    VideoDecoder d;
    std::string why;
    if (!d.Open(file, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    VideoFrame f;
    AudioChunk a;
    // One iteration: the next picture in RGBA, with the sound decoded on the way.
    for (auto _ : state) {
        for (;;) {
            auto got = d.Next(f, a);
            if (got == VideoDecoder::Got::Video) break;
            if (got == VideoDecoder::Got::End) d.Rewind();
        }
        benchmark::DoNotOptimize(f.rgba.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time: the decoders use two threads of their own.
BENCHMARK_CAPTURE(VideoDecode720p, h264_mp4, "720p.mp4", "libx264")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(VideoDecode720p, vp9_webm, "720p.webm", "libvpx-vp9 -deadline realtime -cpu-used 8")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

std::shared_ptr<AudioClip> Noise(const std::string& name, double seconds) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> v(-8000, 8000);
    std::vector<int16_t> s(static_cast<size_t>(seconds * 44100));
    for (auto& x : s) x = static_cast<int16_t>(v(rng));
    return AudioClip::FromSamples(name, 1, 44100, std::move(s));
}

// One frame (1/60 s) of a level's mix rendered on the loopback device: four room sounds
// playing, and with range(0) = 1 also the room's reverb (livingroom) fed by them and the
// ambience bed looping under them. The time per iteration is the CPU of one frame's mix.
void FrameMix(benchmark::State& state) {
    const bool room = state.range(0) != 0;
    AudioDevice::Init({.kind = AudioDeviceKind::Loopback});
    AudioDevice& device = AudioDevice::Get();
    if (device.kind() != AudioDeviceKind::Loopback) {
        state.SkipWithError("no loopback device");
        return;
    }
    if (room && !device.reverbAvailable()) {
        state.SkipWithError("the device has no EFX reverb");
        return;
    }
    static auto effect = Noise("effect", 2.0), bed = Noise("bed", 12.0);
    for (int i = 0; i < 4; i++)
        device.Start(effect, 0.3 * i, VoiceMix{.gain = 0.2f, .pan = -0.5f + 0.3f * static_cast<float>(i), .send = room ? 1.f : 0.f, .loop = true});
    ReverbSettings settings;
    bool dry = false;
    if (room) {
        FindReverbPreset("livingroom", settings, dry);
        device.SetReverb(&settings);
        device.Start(bed, 0, VoiceMix{.gain = 0.45f, .loop = true});
    }
    for (auto _ : state) device.Render(1.0 / 60.0);
    device.StopAll();
    device.SetReverb(nullptr);
}
BENCHMARK(FrameMix)->ArgName("room")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
