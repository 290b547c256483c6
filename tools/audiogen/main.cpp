// audiogen: renders one of the game's sound effects or ambience beds to a WAV file, levelled
// and cleaned.
//   audiogen <file name> <out.wav>   render a sound (a take: "button_2")
//   audiogen --list                  every file name it makes, takes included
//   audiogen --measure <in.wav>      the gated RMS, integrated loudness and peak of a file
//   audiogen --table <out.md> <in.wav>...   a Markdown table of files: length, loudness, peak
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/audiogen/Loudness.h"
#include "tools/audiogen/Sounds.h"

using namespace audiogen;

namespace {

// Effects peak under -1 dBFS once decoded: the encoder overshoots sharp clicks by up to a
// decibel.
constexpr float CEILING_DB = -2.f;
constexpr double FADE_IN = 0.003, FADE_OUT = 0.01;  // seconds: no clip starts or stops on a step

void TrimTail(Buffer& b) {
    const float floor = FromDb(-70.f);
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < floor) --end;
    b.resize(std::min(b.size(), end + size_t(Samples(0.02))));
}

// A loop may start anywhere in its cycle: start it where it is quietest (the least energy over
// 2 ms), so the encoder, which knows nothing before the first sample, has least to get wrong
// at the seam.
void StartAtQuietPoint(Buffer& loop) {
    const size_t n = loop.size(), w = size_t(Samples(0.002));
    if (n < 4 * w) return;
    double energy = 0;
    for (size_t i = 0; i < w; ++i) energy += double(loop[i]) * loop[i];
    double best = energy;
    size_t at = 0;
    for (size_t i = 1; i < n; ++i) {
        // the window [i, i + w) round the loop
        double out = loop[i - 1], in = loop[(i + w - 1) % n];
        energy += in * in - out * out;
        if (energy < best) best = energy, at = i;
    }
    std::rotate(loop.begin(), loop.begin() + std::ptrdiff_t((at + w / 2) % n), loop.end());
}

void Level(Audio& audio, const SoundRecipe& recipe) {
    if (recipe.levelling == Levelling::Integrated)
        NormaliseIntegrated(audio, recipe.loudnessDb, CEILING_DB, 6.f);
    else
        Normalise(audio, recipe.loudnessDb, CEILING_DB, 6.f);
}

int Render(const SoundRecipe& recipe, int take, const std::string& out) {
    Buffer b = recipe.make(take);
    const bool loop = recipe.ending == Ending::SeamlessLoop;
    if (!loop) {
        RemoveDc(b);
        TrimTail(b);
        FadeIn(b, FADE_IN);
        FadeOut(b, FADE_OUT);
    }
    Audio audio{.channels = 1, .rate = RATE, .samples = std::move(b)};
    if (loop) {
        RemoveDcLoop(audio);
        // levelled as three copies end to end and cut from the middle, so the limiter's
        // memory at the start is what the end leaves behind and the seam stays seamless
        const size_t n = audio.samples.size();
        Audio ring = audio;
        for (int k = 0; k < 2; ++k) ring.samples.insert(ring.samples.end(), audio.samples.begin(), audio.samples.end());
        Level(ring, recipe);
        std::copy(ring.samples.begin() + std::ptrdiff_t(n), ring.samples.begin() + std::ptrdiff_t(2 * n), audio.samples.begin());
        StartAtQuietPoint(audio.samples);
    } else {
        Level(audio, recipe);
        FadeIn(audio.samples, FADE_IN);  // the limiter must not undo the fades
        FadeOut(audio.samples, FADE_OUT);
    }
    ::audiogen::Level level = Measure(audio);
    std::printf("%-16s %6.2f s  rms %6.1f dB  %6.1f LUFS  peak %5.1f dB\n", TakeName(recipe.name, take).c_str(), audio.Seconds(),
                level.rmsDb, IntegratedLufs(audio), level.peakDb);
    return WriteWav(out, audio) ? 0 : 1;
}

int Table(const char* outPath, int count, char** files) {
    FILE* out = std::fopen(outPath, "w");
    if (!out) {
        std::fprintf(stderr, "audiogen: cannot write %s\n", outPath);
        return 1;
    }
    std::fprintf(out, "| Sound | Length | Integrated loudness | Peak |\n|---|---:|---:|---:|\n");
    int status = 0;
    for (int i = 0; i < count; ++i) {
        auto audio = ReadWav(files[i]);
        if (!audio) {
            status = 1;
            continue;
        }
        float lufs = IntegratedLufs(*audio);
        ::audiogen::Level level = Measure(*audio);
        std::fprintf(out, "| %s | %.2f s | %.1f LUFS | %.1f dBFS |\n", std::filesystem::path(files[i]).stem().string().c_str(),
                     audio->Seconds(), lufs, level.peakDb);
    }
    std::fclose(out);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && !std::strcmp(argv[1], "--list")) {
        for (const SoundRecipe& r : Recipes())
            for (int k = 0; k < r.takes; ++k) std::printf("%s\n", TakeName(r.name, k).c_str());
        return 0;
    }
    if (argc == 3 && !std::strcmp(argv[1], "--measure")) {
        auto audio = ReadWav(argv[2]);
        if (!audio) return 1;
        ::audiogen::Level level = Measure(*audio);
        std::printf("%s: %.2f s, %d ch, rms %.1f dB, %.1f LUFS, peak %.1f dB\n", argv[2], audio->Seconds(), audio->channels, level.rmsDb,
                    IntegratedLufs(*audio), level.peakDb);
        return 0;
    }
    if (argc >= 4 && !std::strcmp(argv[1], "--table")) return Table(argv[2], argc - 3, argv + 3);
    if (argc != 3) {
        std::fprintf(stderr, "usage: audiogen <name> <out.wav> | --list | --measure <in.wav> | --table <in.wav>...\n");
        return 2;
    }
    int take = 0;
    const SoundRecipe* recipe = FindTake(argv[1], take);
    if (!recipe) {
        std::fprintf(stderr, "audiogen: no sound named '%s' (see --list)\n", argv[1]);
        return 2;
    }
    return Render(*recipe, take, argv[2]);
}
