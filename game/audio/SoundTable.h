#pragma once
// SoundTable: what each sound name is (assets/Audio/Sounds.json, read once): its kind (where
// it is heard), its takes and how much each playing may vary, and which objects answer a
// generic request with a sound of their own (a lid asked to "openGate" creaks like a lid).
//
//   kind      ui: flat and dry (the interface) · self: flat, in the room's reverb (the
//             player's steps) · room: at its object in 3D, with distance fall-off and reverb ·
//             ambience, music: flat and dry loops
//   takes     files "Voices/<name>", "Voices/<name>_2" ... (1 unless set)
//   pitch     fraction of playback rate a play may be raised by, picked per play (0: none)
//   gain      +- decibels picked per play
//   volume    linear gain every play of it has (beds sit under the music)
//
// A missing or broken table leaves every sound as it was: one file, flat, no variation; the
// fault is logged once. Names the table does not know play the same way.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

enum class SoundKind { Ui, Self, Room, Ambience, Music };

struct SoundEntry {
    std::string name;
    SoundKind kind = SoundKind::Ui;
    int takes = 1;
    float pitch = 0;   // up to this fraction higher
    float gainDb = 0;  // +- dB
    float volume = 1;  // linear
    float minDistance = 1.5f, maxDistance = 30;  // metres, room sounds
};

// A generic request answered by an object's own sound: `sound` asked while the player acts
// on an object named one of `objects` (or inside one) plays `play`; `level` (a scene name)
// narrows it to one level when set.
struct SoundOverride {
    std::string sound, play, level;
    std::vector<std::string> objects;
};

class SoundTable {
public:
    static constexpr const char* PATH = "Audio/Sounds";

    // The table of the game, loaded on first use.
    static const SoundTable& Get();
    // Parses a table; false (and a message) when the text is not one. Exposed for tests.
    bool Parse(const std::string& text, std::string* error);

    // The entry of a name; a flat single-take ui entry for a name the table does not list.
    const SoundEntry& Find(const std::string& name) const;
    bool Has(const std::string& name) const { return entries_.count(name) > 0; }
    // The sound an object answers `sound` with: the override of the nearest named object in
    // `objectPath` (names from the object outwards), else `sound` itself.
    const std::string& Resolve(const std::string& sound, const std::vector<std::string>& objectPath,
                               const std::string& level) const;
    // The file names of a sound's takes, without the folder.
    std::vector<std::string> TakeNames(const std::string& name) const;

    const std::vector<SoundEntry>& entries() const { return ordered_; }
    const std::vector<SoundOverride>& overrides() const { return overrides_; }

private:
    std::unordered_map<std::string, SoundEntry> entries_;
    std::vector<SoundEntry> ordered_;
    std::vector<SoundOverride> overrides_;
};

const char* SoundKindName(SoundKind kind);

}  // namespace game
