#pragma once
// A piece of music as we write it down (assets/Audio/Music/<name>.json) and the notes it
// becomes. The score gives the tempo, a form of named sections, each section's chords (one
// per bar unless given a length in beats) and melody lines, and tracks; a track either plays
// a written line or a part generated from the chords (pad, arpeggio, bass, percussion).
//
//   chords: "Dm9 Bbmaj7 A7sus4:2 A7:2"         quality table in Score.cpp, "/F" for a bass note
//   lines:  "r A4 D5 E5 | F5:3 D5"             note or r (rest), ":beats" (default 1), bars "|"
#include <optional>
#include <string>
#include <vector>

namespace music {

struct Note {
    double beat = 0;    // from the start of the piece, in quarter notes
    double length = 1;  // in quarter notes
    int pitch = 60;     // MIDI note number
    int velocity = 80;
};

struct Track {
    std::string name;
    int channel = 0;   // 9 is the General MIDI percussion channel
    int program = 0;   // General MIDI program, 0-based
    int volume = 100, pan = 64, reverb = 40, chorus = 0;
    std::vector<Note> notes;
};

struct Piece {
    std::string name;
    double tempo = 60;        // beats per minute, as written to the file (whole microseconds per beat)
    int beatsPerBar = 4;
    double loopBeats = 0;     // the length of the loop
    double tailSeconds = 4;   // rendered past the loop end for releases and reverb
    std::vector<Track> tracks;

    int MicrosecondsPerBeat() const;
    double LoopSeconds() const;
};

// Reads and arranges a score; empty with a message naming the file and the fault when the
// score cannot be read or uses a chord, note or part it does not know.
std::optional<Piece> LoadScore(const std::string& path);

}  // namespace music
