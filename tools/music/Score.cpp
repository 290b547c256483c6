// Score reading and arranging. Sections:
//   [parsing]   note names, chord symbols, written lines
//   [parts]     pad, arpeggio, bass, percussion and written lines over the form
//   [loading]   the JSON score
#include "tools/music/Score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace music {

using json = nlohmann::ordered_json;  // sections keep the order they are written in

// Rounded to the whole microseconds the MIDI file stores: 90 beats per minute gives 666667. The
// loop length in seconds is computed from the same integer, so it agrees with the tempo a renderer
// reads from the file.
int Piece::MicrosecondsPerBeat() const { return int(std::lround(60e6 / tempo)); }
double Piece::LoopSeconds() const { return loopBeats * MicrosecondsPerBeat() / 1e6; }

namespace {

// A fault in the score: the message is reported with the file name and loading stops.
struct ScoreError {
    std::string message;
};

// ---------------------------------------------------------------- [parsing]

int PitchClass(const std::string& s, size_t& at) {
    static const int natural[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (at >= s.size() || s[at] < 'A' || s[at] > 'G') throw ScoreError{"expected a note letter in '" + s + "'"};
    // Moves the caller's position past the letter and its accidentals, so the caller can go on
    // with whatever follows: an octave, a chord quality or nothing.
    int pc = natural[s[at++] - 'A'];
    while (at < s.size() && (s[at] == '#' || s[at] == 'b')) pc += s[at++] == '#' ? 1 : -1;
    // Wraps a flat below C or a sharp above B: Cb is -1 and becomes 11, B# is 12 and becomes 0.
    return (pc + 12) % 12;
}

// Octave 4 starts at 60, so "A4" is 12 * 5 + 9 = 69.
int NoteNumber(const std::string& s) {
    size_t at = 0;
    int pc = PitchClass(s, at);
    // "B#4" and "Cb5" keep the octave of their letter, as written
    int shift = 0;
    // The pitch class has already wrapped, so the octave is put right here: "B#4" gives 60 + 12 =
    // 72, the same key as C5, and "Cb5" gives 83 - 12 = 71, the same key as B4.
    if (s[0] == 'B' && pc == 0) shift = 12;
    if (s[0] == 'C' && pc == 11) shift = -12;
    if (at >= s.size()) throw ScoreError{"note '" + s + "' has no octave"};
    int octave = 0;
    try {
        // stoi throws on text that is no number or is out of range. LoadScore catches only
        // ScoreError and json exceptions, so these are turned into a ScoreError here.
        octave = std::stoi(s.substr(at));
    } catch (...) {
        throw ScoreError{"note '" + s + "' has no octave"};
    }
    return 12 * (octave + 1) + pc + shift;
}

// The intervals are semitones above the root and may pass an octave (14 is a ninth). The bass
// differs from the root only in a slash chord, and only bass parts use it.
struct Chord {
    int root = 0, bass = 0;  // pitch classes
    std::vector<int> intervals;
    double beats = 4;
    // Folds the intervals into one octave, sorted and without repeats. Dm9 has root 2 and
    // intervals 0 3 7 10 14, which gives 0 2 4 5 9.
    std::vector<int> PitchClasses() const {
        std::vector<int> pcs;
        for (int i : intervals) pcs.push_back((root + i) % 12);
        std::sort(pcs.begin(), pcs.end());
        pcs.erase(std::unique(pcs.begin(), pcs.end()), pcs.end());
        return pcs;
    }
};

// Peels the token from the outside in: the length after the colon, the root, the bass after the
// slash, and what is left must match a quality exactly. "A7sus4:2" gives 2 beats, root 9 and
// quality "7sus4"; a bare "F" leaves an empty quality, which is the major triad.
Chord ParseChord(const std::string& token, double defaultBeats) {
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},           {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},   {"m7", {0, 3, 7, 10}},     {"m9", {0, 3, 7, 10, 14}},
        {"9", {0, 4, 7, 10, 14}},  {"maj9", {0, 4, 7, 11, 14}}, {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}},  {"sus2", {0, 2, 7}},       {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}},  {"6", {0, 4, 7, 9}},       {"m6", {0, 3, 7, 9}},
        {"dim", {0, 3, 6}},        {"m7b5", {0, 3, 6, 10}},   {"7b9", {0, 4, 7, 10, 13}},
        {"maj7#11", {0, 4, 7, 11, 18}},
    };
    Chord c;
    c.beats = defaultBeats;
    std::string sym = token;
    if (auto colon = sym.find(':'); colon != std::string::npos) {
        c.beats = std::atof(sym.c_str() + colon + 1);
        sym = sym.substr(0, colon);
        // atof returns 0 for text that is not a number, so this catches an empty or misspelt
        // length as well as a zero or negative one.
        if (c.beats <= 0) throw ScoreError{"chord '" + token + "' has no length"};
    }
    size_t at = 0;
    c.root = c.bass = PitchClass(sym, at);
    std::string rest = sym.substr(at);
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        size_t b = 0;
        std::string bassName = rest.substr(slash + 1);
        c.bass = PitchClass(bassName, b);
        rest = rest.substr(0, slash);
    }
    auto q = qualities.find(rest);
    if (q == qualities.end()) throw ScoreError{"unknown chord quality '" + rest + "' in '" + token + "'"};
    c.intervals = q->second;
    return c;
}

std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        if (t != "|") out.push_back(t);
    return out;
}

// A written line: notes and rests with lengths, from a section's start.
std::vector<Note> ParseLine(const std::string& text, double start, int velocity) {
    std::vector<Note> notes;
    double at = start;
    for (const std::string& t : Tokens(text)) {
        std::string name = t;
        double beats = 1;
        if (auto colon = t.find(':'); colon != std::string::npos) {
            name = t.substr(0, colon);
            beats = std::atof(t.c_str() + colon + 1);
            if (beats <= 0) throw ScoreError{"'" + t + "' has no length"};
        }
        // A rest adds no note but still moves the position on by its length.
        if (name != "r") notes.push_back({at, beats, NoteNumber(name), velocity});
        at += beats;
    }
    return notes;
}

// ---------------------------------------------------------------- [parts]

struct Section {
    std::string name;
    std::vector<Chord> chords;
    std::map<std::string, std::string> lines;
    // The chords alone set how long a section lasts; a written line does not stretch it.
    double Beats() const {
        double b = 0;
        for (const Chord& c : chords) b += c.beats;
        return b;
    }
};

// Chord tones inside [low, high], ascending.
std::vector<int> TonesInRange(const Chord& c, int low, int high) {
    std::vector<int> out;
    auto pcs = c.PitchClasses();
    // C major between 48 and 72 gives 48 52 55 60 64 67 72. Arpeggio patterns index into this
    // list, so widening the range downwards changes what a pattern plays.
    for (int n = low; n <= high; ++n)
        if (std::find(pcs.begin(), pcs.end(), n % 12) != pcs.end()) out.push_back(n);
    return out;
}

// One note of each pitch class, each as near the middle of the range as it goes: close
// voicings whose voices barely move from chord to chord.
std::vector<int> Voicing(const Chord& c, int low, int high) {
    std::vector<int> out;
    const int mid = (low + high) / 2;
    for (int pc : c.PitchClasses()) {
        int best = -1;
        // Between 48 and 72 the middle is 60: a C major chord gives 60, 64 and 55. On a tie the
        // lower note stays, since the comparison is strict and the scan goes upwards. A pitch
        // class with no key in a narrow range is left out.
        for (int n = low; n <= high; ++n)
            if (n % 12 == pc && (best < 0 || std::abs(n - mid) < std::abs(best - mid))) best = n;
        if (best >= 0) out.push_back(best);
    }
    return out;
}

// Generates the notes of one track. All random spread is drawn from one generator in the order the
// notes are made, so the same seed and score repeat the same performance, while one extra draw
// alters every note after it.
class Arranger {
public:
    Arranger(const json& part, uint32_t seed) : part(part), rng(seed) {
        velocity = part.value("velocity", 80);
        humanise = part.value("humanise", 0.5);
    }

    // Adds this part's notes for one chord that starts at a beat.
    void Chord(const music::Chord& c, double start, int beatsPerBar, std::vector<Note>& out) {
        const std::string type = part.value("type", "");
        const int low = part.value("low", 48), high = part.value("high", 72);
        if (type == "pad") {
            // Pad notes get no timing spread: the voices of a chord start together and last
            // exactly until the next chord.
            for (int n : Voicing(c, low, high)) out.push_back({start, c.beats, n, Vel(0)});
        } else if (type == "arp") {
            auto tones = TonesInRange(c, low, high);
            if (tones.empty()) return;
            std::vector<int> pattern = part.value("pattern", std::vector<int>{0, 1, 2, 3});
            const double step = part.value("step", 0.5), length = part.value("length", step);
            if (pattern.empty() || step <= 0) throw ScoreError{"an arpeggio needs a pattern and a positive step"};
            int i = 0;
            // The pattern starts again at each chord. The small margin keeps rounding in the
            // summed steps, as with a step of a third, from adding a note right at the chord's
            // end.
            for (double b = 0; b < c.beats - 1e-6; b += step, ++i) {
                int idx = pattern[size_t(i) % pattern.size()];
                // An index past the top plays the highest tone: with three tones, 3 is played as
                // 2.
                int n = tones[size_t(std::clamp(idx, 0, int(tones.size()) - 1))];
                // Notes on whole beats, counted from the chord's start, get 6 more velocity.
                out.push_back({start + b + Jitter(), length, n, Vel(std::fmod(b, 1.0) == 0 ? 6 : 0)});
            }
        } else if (type == "bass") {
            // Octave 2 with a C in the bass gives 36. A slash chord uses its own bass note here
            // instead of the root.
            const int base = 12 * (part.value("octave", 2) + 1) + c.bass;
            // Each hit is a start in beats, a length and an optional interval above the bass note.
            // A negative length holds until the chord ends, so the default is one note for each
            // repeat of the rhythm.
            const json rhythm = part.value("rhythm", json::array({json::array({0, -1})}));
            const double every = part.value("every", double(beatsPerBar));
            if (every <= 0) throw ScoreError{"a bass part repeats every positive number of beats"};
            for (double bar = 0; bar < c.beats - 1e-6; bar += every)
                for (const json& hit : rhythm) {
                    double at = bar + hit.at(0).get<double>(), len = hit.at(1).get<double>();
                    if (at >= c.beats - 1e-6) continue;
                    // A hit may not run into the next chord: in a chord of 4 beats, a hit at 3
                    // with length 2 is cut to 1.
                    if (len < 0 || at + len > c.beats) len = c.beats - at;
                    int interval = hit.size() > 2 ? hit.at(2).get<int>() : 0;
                    out.push_back({start + at + Jitter(), len, base + interval, Vel(at == 0 ? 6 : 0)});
                }
        } else if (type == "perc") {
            const json hits = part.value("hits", json::array());
            // Bars are counted from the start of the chord, so the hits begin again with every
            // chord, and those at or past its end are skipped.
            for (double bar = 0; bar < c.beats - 1e-6; bar += beatsPerBar)
                for (const json& hit : hits) {
                    double at = bar + hit.at(0).get<double>();
                    if (at >= c.beats - 1e-6) continue;
                    // A third entry replaces the part's velocity for this hit; the random spread
                    // is added either way.
                    int v = hit.size() > 2 ? hit.at(2).get<int>() : velocity;
                    out.push_back({start + at + Jitter(), 0.25, hit.at(1).get<int>(), std::clamp(v + VelSpread(), 1, 127)});
                }
        } else if (type != "line") {
            throw ScoreError{"unknown part type '" + type + "'"};
        }
    }

    void Line(const Section& s, double start, std::vector<Note>& out) {
        // A section without the named line leaves the track silent there; that is not an error.
        auto it = s.lines.find(part.value("line", ""));
        if (it == s.lines.end()) return;
        const int transpose = part.value("transpose", 0);
        for (Note n : ParseLine(it->second, start, velocity)) {
            n.beat += Jitter();
            n.pitch += transpose;
            n.velocity = std::clamp(n.velocity + VelSpread(), 1, 127);
            out.push_back(n);
        }
    }

private:
    // Small late-only timing spread: a player never comes in before the beat of the loop start.
    double Jitter() { return humanise * 0.03 * std::uniform_real_distribution<double>(0, 1)(rng); }
    // With humanise at 0.5 this gives -5 to 5, and the timing spread is at most 0.015 beats. At 0
    // both vanish, though the generator is still advanced.
    int VelSpread() { return int(std::lround(humanise * 10 * std::uniform_real_distribution<double>(-1, 1)(rng))); }
    int Vel(int accent) { return std::clamp(velocity + accent + VelSpread(), 1, 127); }

    // A reference into the score's JSON, which must outlive the arranger.
    const json& part;
    std::mt19937 rng;
    int velocity;
    double humanise;
};

// ---------------------------------------------------------------- [loading]

Piece Arrange(const json& score) {
    Piece p;
    p.name = score.value("name", "");
    p.tempo = score.value("tempo", 60.0);
    p.beatsPerBar = score.value("beatsPerBar", 4);
    p.tailSeconds = score.value("tail", 4.0);
    // Checked before anything is derived: the tempo is a divisor later, and a bar of no beats
    // would keep the percussion loop from advancing.
    if (p.tempo <= 0 || p.beatsPerBar <= 0) throw ScoreError{"tempo and beatsPerBar must be positive"};

    std::map<std::string, Section> sections;
    const json& defs = score.at("sections");
    // a section may start as a copy of an earlier one ("like") and override chords or lines
    for (const auto& [name, def] : defs.items()) {
        Section s;
        if (def.contains("like")) {
            // Only sections already stored can be found, so a section can't be like itself or form
            // a circle.
            auto base = sections.find(def["like"].get<std::string>());
            if (base == sections.end()) throw ScoreError{"section '" + name + "' is like an unknown or later section"};
            s = base->second;
        }
        // Set after the copy, which brings the base's name along; a track's "sections" filter
        // compares this name.
        s.name = name;
        if (def.contains("chords")) {
            // New chords replace the copied ones entirely, while lines are merged by name below. A
            // chord with no length of its own lasts one bar.
            s.chords.clear();
            for (const std::string& t : Tokens(def["chords"].get<std::string>())) s.chords.push_back(ParseChord(t, p.beatsPerBar));
        }
        if (def.contains("lines"))
            for (const auto& [line, text] : def["lines"].items()) s.lines[line] = text.get<std::string>();
        if (s.chords.empty()) throw ScoreError{"section '" + name + "' has no chords"};
        sections[name] = s;
    }
    // Pointers into the map stay valid because the map is complete by now and does not move its
    // elements.
    std::vector<const Section*> form;
    for (const std::string& name : score.at("form").get<std::vector<std::string>>()) {
        auto it = sections.find(name);
        if (it == sections.end()) throw ScoreError{"form names unknown section '" + name + "'"};
        form.push_back(&it->second);
        // Added for each appearance in the form, so a section of 16 beats named twice adds 32.
        p.loopBeats += it->second.Beats();
    }

    uint32_t seed = score.value("seed", 1u);
    int nextChannel = 0;
    for (const json& t : score.at("tracks")) {
        Track track;
        track.name = t.value("name", "");
        track.program = t.value("program", 0);
        track.volume = t.value("volume", 100);
        track.pan = t.value("pan", 64);
        track.reverb = t.value("reverb", 40);
        track.chorus = t.value("chorus", 0);
        const json& part = t.at("part");
        if (part.value("type", "") == "perc") {
            track.channel = 9;
        } else {
            // Channel 9 is kept for percussion tracks, which all share it. That leaves 0 to 8 and
            // 10 to 15 for the others, one track each.
            if (nextChannel == 9) ++nextChannel;
            if (nextChannel > 15) throw ScoreError{"more than 15 pitched tracks"};
            track.channel = nextChannel++;
        }
        std::vector<std::string> only = t.value("sections", std::vector<std::string>{});
        // Each track gets the next seed, so tracks with equal parts still differ. Inserting a
        // track shifts the seeds of those after it.
        Arranger arranger(part, seed++);
        double at = 0;
        for (const Section* s : form) {
            bool plays = only.empty() || std::find(only.begin(), only.end(), s->name) != only.end();
            if (plays) {
                if (part.value("type", "") == "line") {
                    arranger.Line(*s, at, track.notes);
                } else {
                    double c = at;
                    for (const Chord& chord : s->chords) {
                        arranger.Chord(chord, c, p.beatsPerBar, track.notes);
                        c += chord.beats;
                    }
                }
            }
            // Time moves on even through sections this track sits out, so its later entries stay
            // aligned with the other tracks.
            at += s->Beats();
        }
        p.tracks.push_back(std::move(track));
    }
    return p;
}

}  // namespace

std::optional<Piece> LoadScore(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        std::fprintf(stderr, "%s: cannot read the score\n", path.c_str());
        return std::nullopt;
    }
    try {
        // Bad syntax, a missing required key and a value of the wrong type all throw json
        // exceptions, handled below.
        json score = json::parse(f);
        return Arrange(score);
    } catch (const ScoreError& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.message.c_str());
    } catch (const json::exception& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
    }
    return std::nullopt;
}

}  // namespace music
