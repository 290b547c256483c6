/*
 * Builds a complete Standard MIDI File in memory and writes it to disk in one go. Each track
 * starts as a list of events with absolute ticks; the chunk builder sorts them and turns the ticks
 * into deltas. A conductor track with name, tempo and meter goes first, then one chunk per track
 * of the piece, all closed at the same end tick.
 */
#include "tools/music/Midi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <tuple>

namespace music {

namespace {

constexpr int TICKS_PER_BEAT = 480;

struct Event {
    int64_t tick;
    int order;  // at one tick: note-offs before note-ons, so repeated notes retrigger
    std::vector<uint8_t> bytes;
};

// Seven bits per byte, high group first, with the top bit set on every byte but the last. The
// groups come out low first, so they are buffered and popped in reverse: 480 becomes 83 60. Five
// bytes hold any 32-bit value.
void PutVarLen(std::string& s, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = uint8_t(v & 0x7F);
    while ((v >>= 7)) buf[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n) s.push_back(char(buf[--n]));
}

void PutBig(std::string& s, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

std::string Chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    PutBig(s, uint32_t(body.size()), 4);
    return s + body;
}

std::string TrackChunk(std::vector<Event> events, int64_t endTick) {
    // The sort must be stable: name, program and controllers share tick 0 and order 0, and keep
    // the order they were pushed in.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return std::tie(a.tick, a.order) < std::tie(b.tick, b.order); });
    std::string body;
    int64_t now = 0;
    for (const Event& e : events) {
        PutVarLen(body, uint32_t(std::max<int64_t>(0, e.tick - now)));
        now = std::max(now, e.tick);
        body.append(reinterpret_cast<const char*>(e.bytes.data()), e.bytes.size());
    }
    PutVarLen(body, uint32_t(std::max<int64_t>(0, endTick - now)));
    body += std::string("\xFF\x2F\x00", 3);
    return Chunk("MTrk", body);
}

Event Meta(int64_t tick, uint8_t type, const std::string& data) {
    Event e{tick, 0, {0xFF, type}};
    std::string len;
    PutVarLen(len, uint32_t(data.size()));
    e.bytes.insert(e.bytes.end(), len.begin(), len.end());
    e.bytes.insert(e.bytes.end(), data.begin(), data.end());
    return e;
}

int64_t Ticks(double beats) { return int64_t(std::llround(beats * TICKS_PER_BEAT)); }

}  // namespace

bool WriteMidi(const std::string& path, const Piece& piece) {
    const int64_t loopEnd = Ticks(piece.loopBeats);
    const double tailBeats = piece.tailSeconds * 1e6 / piece.MicrosecondsPerBeat();
    const int64_t end = loopEnd + Ticks(tailBeats);

    std::string file;
    std::string header;
    PutBig(header, 1, 2);
    // The extra one is the conductor track.
    PutBig(header, uint32_t(piece.tracks.size() + 1), 2);
    PutBig(header, TICKS_PER_BEAT, 2);
    file += Chunk("MThd", header);

    std::vector<Event> conductor;
    conductor.push_back(Meta(0, 0x03, piece.name));
    std::string tempo, meter;
    // At 60 beats per minute this is 1000000, stored as 0F 42 40.
    PutBig(tempo, uint32_t(piece.MicrosecondsPerBeat()), 3);
    conductor.push_back(Meta(0, 0x51, tempo));
    meter = {char(piece.beatsPerBar), 2, 24, 8};
    conductor.push_back(Meta(0, 0x58, meter));
    file += TrackChunk(conductor, end);

    for (const Track& t : piece.tracks) {
        const uint8_t ch = uint8_t(t.channel & 0x0F);
        std::vector<Event> ev;
        ev.push_back(Meta(0, 0x03, t.name));
        ev.push_back({0, 0, {uint8_t(0xC0 | ch), uint8_t(t.program & 0x7F)}});
        const std::pair<int, int> controls[] = {{7, t.volume}, {10, t.pan}, {91, t.reverb}, {93, t.chorus}};
        for (auto [cc, value] : controls) ev.push_back({0, 0, {uint8_t(0xB0 | ch), uint8_t(cc), uint8_t(std::clamp(value, 0, 127))}});
        for (const Note& n : t.notes) {
            // Notes are cut at the loop end, so only their release rings into the tail. A note
            // that starts there, or rounds to no ticks at all, is dropped by the next line.
            int64_t on = Ticks(n.beat), off = std::min(Ticks(n.beat + n.length), loopEnd);
            if (off <= on) continue;
            // Velocity stops at 1 because a note-on with velocity 0 counts as a note-off.
            const uint8_t pitch = uint8_t(std::clamp(n.pitch, 0, 127)), vel = uint8_t(std::clamp(n.velocity, 1, 127));
            ev.push_back({on, 2, {uint8_t(0x90 | ch), pitch, vel}});
            ev.push_back({off, 1, {uint8_t(0x80 | ch), pitch, 0}});
        }
        file += TrackChunk(std::move(ev), end);
    }
    std::ofstream f(path, std::ios::binary);
    if (!f || !f.write(file.data(), std::streamsize(file.size()))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace music
