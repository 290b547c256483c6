// music: turns a score into a Standard MIDI File, and a rendering of it into a seamless loop.
//   music compose <score.json> <out.mid>
//   music loop <score.json> <rendered.wav> <out.wav> [integrated loudness LUFS, default -20]
// The loop step folds whatever rang past the loop end (releases, reverb) back onto the
// start, which is what the start sounds like when the piece comes round again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/audiogen/Loudness.h"
#include "tools/audiogen/Wav.h"
#include "tools/music/Midi.h"
#include "tools/music/Score.h"

namespace {

int Compose(const std::string& scorePath, const std::string& out) {
    auto piece = music::LoadScore(scorePath);
    if (!piece) return 1;
    size_t notes = 0;
    for (const auto& t : piece->tracks) notes += t.notes.size();
    std::printf("%s: %.1f s loop, %zu tracks, %zu notes\n", piece->name.c_str(), piece->LoopSeconds(), piece->tracks.size(), notes);
    return music::WriteMidi(out, *piece) ? 0 : 1;
}

int Loop(const std::string& scorePath, const std::string& in, const std::string& out, float loudnessDb) {
    auto piece = music::LoadScore(scorePath);
    auto audio = audiogen::ReadWav(in);
    if (!piece || !audio) return 1;
    const size_t ch = size_t(audio->channels);
    const size_t loop = size_t(std::llround(piece->LoopSeconds() * audio->rate));
    if (audio->Frames() < loop) {
        std::fprintf(stderr, "%s: %.2f s rendered, shorter than the %.2f s loop\n", in.c_str(), audio->Seconds(), piece->LoopSeconds());
        return 1;
    }
    std::vector<float>& s = audio->samples;
    for (size_t i = loop * ch; i < s.size(); ++i) s[i % (loop * ch)] += s[i];
    s.resize(loop * ch);
    // some soundfont voices carry a DC offset; the mix must not
    audiogen::RemoveDcLoop(*audio);
    // levelled as three copies end to end and cut from the middle: the limiter then treats
    // the seam like any other moment of the piece
    audiogen::Audio ring = *audio;
    for (int k = 0; k < 2; ++k) ring.samples.insert(ring.samples.end(), s.begin(), s.end());
    audiogen::NormaliseIntegrated(ring, loudnessDb, -1.5f, 3.f);
    std::copy(ring.samples.begin() + std::ptrdiff_t(s.size()), ring.samples.begin() + std::ptrdiff_t(2 * s.size()), s.begin());
    auto level = audiogen::Measure(*audio);
    std::printf("%s: %.2f s, rms %.1f dB, peak %.1f dB\n", piece->name.c_str(), audio->Seconds(), level.rmsDb, level.peakDb);
    return audiogen::WriteWav(out, *audio) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && !std::strcmp(argv[1], "compose")) return Compose(argv[2], argv[3]);
    if ((argc == 5 || argc == 6) && !std::strcmp(argv[1], "loop"))
        return Loop(argv[2], argv[3], argv[4], argc == 6 ? float(std::atof(argv[5])) : -20.f);
    std::fprintf(stderr, "usage: music compose <score.json> <out.mid> | loop <score.json> <rendered.wav> <out.wav> [dB]\n");
    return 2;
}
