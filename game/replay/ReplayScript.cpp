/*
 * Converts between replay text and the command list, in both directions. LoadFile reads a whole
 * file and hands it to Parse, which takes one command per line, skips blank and # lines, and stops
 * at the first bad one with file name and line number. ToText writes the same syntax back, which
 * is how a recording becomes a file. Panel kinds, keys and object paths are kept as plain text
 * here and are not checked until playback.
 */
#include "game/replay/ReplayScript.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace game {

namespace {

// Carriage returns are stripped too, so files with Windows line ends parse the same; a string of
// blanks only gives an empty one.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Finite numbers only: a replay must never feed NaN positions or endless waits.
bool ReadFloat(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // Finite as a float too: 1e39 would become inf, which the recorder could not write back.
    if (!end || *end != '\0' || !std::isfinite(static_cast<float>(v))) return false;
    out = static_cast<float>(v);
    return true;
}

// Reading through a float lets "3.0" and "1e3" pass while 2.5 fails. Floats hold whole numbers
// exactly up to 16777216, well above the largest limit used here, 1000000.
bool ReadInt(std::istringstream& in, int& out, int lo, int hi) {
    float f = 0;
    if (!ReadFloat(in, f) || f != std::floor(f) || f < lo || f > hi) return false;
    out = static_cast<int>(f);
    return true;
}

// A word that is found is also consumed, so callers that still want it have to read the line
// again.
bool AtEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

constexpr float MAX_WAIT = 3600;  // seconds; a longer wait is a typing mistake

}  // namespace

bool ReplayScript::Parse(const std::string& text, std::string& error, const std::string& fileName) {
    // Commands collect in a separate script that replaces this one at the end, so a failed parse
    // leaves the old contents untouched.
    ReplayScript out;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    // lineNo and raw are captured by reference, so the message names the line being read, as in
    // demo.txt:3: unknown command 'jump' ("jump 5").
    auto fail = [&](const std::string& why) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + why + " (\"" + Trim(raw) + "\")";
        return false;
    };
    while (std::getline(lines, raw)) {
        lineNo++;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string word;
        in >> word;
        ReplayCommand c;
        c.line = lineNo;
        // Takes everything left on the line, so names may hold spaces: "tapobj Old Door" gives
        // "Old Door".
        auto rest = [&] {
            std::string r;
            std::getline(in, r);
            return Trim(r);
        };
        if (word == "step") {
            float s = 0;
            if (!ReadFloat(in, s) || s < 1e-4f || s > 1 || !AtEnd(in)) return fail("step wants seconds between 0.0001 and 1");
            // The step applies to the whole file, so it cannot change once commands exist.
            if (!out.commands.empty()) return fail("step must come before the first input");
            out.frameStep = out.fileStep = s;
            continue;
        } else if (word == "wait") {
            c.kind = ReplayCommand::Kind::Wait;
            if (!ReadFloat(in, c.seconds) || c.seconds < 0 || c.seconds > MAX_WAIT || !AtEnd(in))
                return fail("wait wants seconds from 0 to 3600");
        } else if (word == "frames") {
            c.kind = ReplayCommand::Kind::Wait;
            // Zero is refused because playback takes a Wait without frames as one given in
            // seconds.
            if (!ReadInt(in, c.frames, 1, 1000000) || !AtEnd(in)) return fail("frames wants a whole number from 1");
        } else if (word == "tap" || word == "press" || word == "move" || word == "release") {
            c.kind = word == "tap"     ? ReplayCommand::Kind::Tap
                     : word == "press" ? ReplayCommand::Kind::Press
                     : word == "move"  ? ReplayCommand::Kind::Move
                                       : ReplayCommand::Kind::Release;
            if (!ReadFloat(in, c.a.x) || !ReadFloat(in, c.a.y) || !AtEnd(in)) return fail(word + " wants X Y");
        } else if (word == "drag") {
            c.kind = ReplayCommand::Kind::Drag;
            c.frames = 10;
            if (!ReadFloat(in, c.a.x) || !ReadFloat(in, c.a.y) || !ReadFloat(in, c.b.x) || !ReadFloat(in, c.b.y))
                return fail("drag wants X1 Y1 X2 Y2 [FRAMES]");
            if (!AtEnd(in)) {
                std::istringstream again(line);
                std::string skip;
                // AtEnd swallowed the first extra word, so a second stream skips the command and
                // its four numbers: in "drag 0 0 100 0 20" it then reads 20.
                for (int i = 0; i < 5; i++) again >> skip;
                if (!ReadInt(again, c.frames, 1, 10000) || !AtEnd(again)) return fail("drag frames must be a whole number from 1");
            }
        } else if (word == "tapobj" || word == "tapui" || word == "tapif" || word == "key" || word == "shot") {
            // tapif is a tapui that may find nothing; only this flag tells them apart.
            c.optional = word == "tapif";
            c.kind = word == "tapobj"                     ? ReplayCommand::Kind::TapObj
                     : word == "tapui" || word == "tapif" ? ReplayCommand::Kind::TapUi
                     : word == "key"   ? ReplayCommand::Kind::Key
                                       : ReplayCommand::Kind::Shot;
            c.text = rest();
            if (c.text.empty()) return fail(word + " wants a name");
            // A picture name becomes a file name: keep it to one plain component.
            if (c.kind == ReplayCommand::Kind::Shot && c.text.find_first_of("/\\") != std::string::npos)
                return fail("a picture name may not hold a path");
            if (c.kind == ReplayCommand::Kind::Shot && c.text.find("..") != std::string::npos)
                return fail("a picture name may not hold \"..\"");
        } else if (word == "passed") {
            c.kind = ReplayCommand::Kind::Passed;
            if (!ReadInt(in, c.frames, 1, 1000) || !AtEnd(in)) return fail("passed wants a level number from 1");
        } else if (word == "until") {
            std::string what;
            in >> what >> c.text;
            if ((what != "panel" && what != "nopanel") || c.text.empty()) return fail("until wants panel|nopanel KIND [SECONDS]");
            c.kind = what == "panel" ? ReplayCommand::Kind::UntilPanel : ReplayCommand::Kind::UntilNoPanel;
            c.seconds = 10;
            if (!AtEnd(in)) {
                std::istringstream again(line);
                std::string skip;
                // Skips until, panel or nopanel, and the kind, to reach the time-out that AtEnd
                // has already taken from in.
                for (int i = 0; i < 3; i++) again >> skip;
                if (!ReadFloat(again, c.seconds) || c.seconds <= 0 || c.seconds > MAX_WAIT || !AtEnd(again))
                    return fail("until time-out wants seconds from 0 to 3600");
            }
        } else {
            return fail("unknown command '" + word + "'");
        }
        out.commands.push_back(c);
    }
    *this = std::move(out);
    return true;
}

bool ReplayScript::LoadFile(const std::string& file, std::string& error) {
    // A folder opens as an empty stream: it would play as an empty replay that "passes".
    std::error_code ec;
    // A missing file makes this false instead of throwing, and the open below then reports it.
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a folder, not a replay file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error, file);
}

std::string ReplayScript::ToText() const {
    std::ostringstream out;
    char buf[64];
    // The step goes first because Parse refuses it after a command. Six digits turn 1/60 into
    // 0.0166667.
    std::snprintf(buf, sizeof buf, "step %.6g\n", frameStep);
    out << buf;
    for (const auto& c : commands) {
        switch (c.kind) {
            case ReplayCommand::Kind::Wait:
                // Same choice as in playback: a frame count, when there is one, beats the seconds.
                if (c.frames > 0) out << "frames " << c.frames << "\n";
                else out << "wait " << c.seconds << "\n";
                break;
            // Positions are rounded to a tenth, so 120.26 comes back as 120.3.
            case ReplayCommand::Kind::Press: std::snprintf(buf, sizeof buf, "press %.1f %.1f\n", c.a.x, c.a.y); out << buf; break;
            case ReplayCommand::Kind::Move: std::snprintf(buf, sizeof buf, "move %.1f %.1f\n", c.a.x, c.a.y); out << buf; break;
            case ReplayCommand::Kind::Release: std::snprintf(buf, sizeof buf, "release %.1f %.1f\n", c.a.x, c.a.y); out << buf; break;
            case ReplayCommand::Kind::Tap: std::snprintf(buf, sizeof buf, "tap %.1f %.1f\n", c.a.x, c.a.y); out << buf; break;
            case ReplayCommand::Kind::Drag:
                std::snprintf(buf, sizeof buf, "drag %.1f %.1f %.1f %.1f %d\n", c.a.x, c.a.y, c.b.x, c.b.y, c.frames);
                out << buf;
                break;
            case ReplayCommand::Kind::TapObj: out << "tapobj " << c.text << "\n"; break;
            case ReplayCommand::Kind::TapUi: out << (c.optional ? "tapif " : "tapui ") << c.text << "\n"; break;
            case ReplayCommand::Kind::Key: out << "key " << c.text << "\n"; break;
            // The time-out is written even when it is the default 10.
            case ReplayCommand::Kind::UntilPanel: out << "until panel " << c.text << " " << c.seconds << "\n"; break;
            case ReplayCommand::Kind::UntilNoPanel: out << "until nopanel " << c.text << " " << c.seconds << "\n"; break;
            case ReplayCommand::Kind::Shot: out << "shot " << c.text << "\n"; break;
            case ReplayCommand::Kind::Passed: out << "passed " << c.frames << "\n"; break;
        }
    }
    return out.str();
}

}  // namespace game
