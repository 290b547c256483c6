#pragma once
// RoomAcoustics: how a scene's room sounds, set once at its root. `reverb` names the room's
// reverb preset (by its size and surfaces: "livingroom", "bathroom", "stoneroom", ... or
// "dry"); `ambience` names a sound of the sound table that loops under everything while the
// scene lives (a fridge's hum, rain on the window), or is empty.
//
// The last one started is the room the player is in; when it is destroyed with its scene the
// device goes dry again. An unknown preset is a content error (logged, the room stays dry).
#include <string>

#include "engine/scene/Component.h"

namespace game {

class AudioObject;

class RoomAcoustics : public eng::Component {
public:
    std::string reverb = "dry";
    std::string ambience;

    // The acoustics of the room the player is in, or null.
    static RoomAcoustics* Current();
    // Applies the preset to the audio device (false for an unknown name).
    bool ApplyReverb() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Ref<AudioObject> bed_;
};

}  // namespace game
