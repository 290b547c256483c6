// audiogen: renders one of the game's sound effects to a WAV file, levelled and cleaned.
//   audiogen <name> <out.wav>     render a sound
//   audiogen --list               the names it knows
//   audiogen --measure <in.wav>   print the gated RMS and peak of a file
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/audiogen/Loudness.h"
#include "tools/audiogen/Sounds.h"

using namespace audiogen;

namespace {

constexpr float CEILING_DB = -1.f;  // headroom for the encoder's overshoot

void TrimTail(Buffer& b) {
    const float floor = FromDb(-70.f);
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < floor) --end;
    b.resize(std::min(b.size(), end + size_t(Samples(0.02))));
}

int Render(const SoundRecipe& recipe, const std::string& out) {
    Buffer b = recipe.make();
    const bool loop = recipe.ending == Ending::SeamlessLoop;
    if (!loop) {
        RemoveDc(b);
        TrimTail(b);
        FadeOut(b, 0.01);
    }
    Audio audio{.channels = 1, .rate = RATE, .samples = std::move(b)};
    if (loop) {
        RemoveDcLoop(audio);
        // levelled as three copies end to end and cut from the middle, so the limiter's
        // memory at the start is what the end leaves behind and the seam stays seamless
        const size_t n = audio.samples.size();
        Audio ring = audio;
        for (int k = 0; k < 2; ++k) ring.samples.insert(ring.samples.end(), audio.samples.begin(), audio.samples.end());
        Normalise(ring, recipe.loudnessDb, CEILING_DB, 6.f);
        std::copy(ring.samples.begin() + std::ptrdiff_t(n), ring.samples.begin() + std::ptrdiff_t(2 * n), audio.samples.begin());
    } else {
        Normalise(audio, recipe.loudnessDb, CEILING_DB, 6.f);
    }
    Level level = Measure(audio);
    std::printf("%-13s %6.2f s  rms %6.1f dB  peak %5.1f dB\n", recipe.name.c_str(), audio.Seconds(), level.rmsDb, level.peakDb);
    return WriteWav(out, audio) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && !std::strcmp(argv[1], "--list")) {
        for (const SoundRecipe& r : Recipes()) std::printf("%s\n", r.name.c_str());
        return 0;
    }
    if (argc == 3 && !std::strcmp(argv[1], "--measure")) {
        auto audio = ReadWav(argv[2]);
        if (!audio) return 1;
        Level level = Measure(*audio);
        std::printf("%s: %.2f s, %d ch, rms %.1f dB, peak %.1f dB\n", argv[2], audio->Seconds(), audio->channels, level.rmsDb,
                    level.peakDb);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: audiogen <name> <out.wav> | --list | --measure <in.wav>\n");
        return 2;
    }
    const SoundRecipe* recipe = FindRecipe(argv[1]);
    if (!recipe) {
        std::fprintf(stderr, "audiogen: no sound named '%s' (see --list)\n", argv[1]);
        return 2;
    }
    return Render(*recipe, argv[2]);
}
