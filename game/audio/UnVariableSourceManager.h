#pragma once
// UnVariableSourceManager: the named, long-lived sources (music loops, fire crackle). A
// source is known by its object name (the sound name), its parent and its clip's name; a
// second PlayVoice of that name under that parent restarts it, keeping the loop flag and clip
// type it was made with. Owned by AudioManager; main thread only.
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "game/audio/AudioType.h"

namespace eng {
class GameObject;
}

namespace game {

class AudioObject;

class UnVariableSourceManager {
public:
    UnVariableSourceManager();

    AudioType audioType = AudioType::UnVariable;
    std::vector<eng::Ref<AudioObject>> curAudioObjList;  // every named source still known
    std::vector<eng::Ref<AudioObject>> pauseAudioLsit;   // paused by the last PauseAllPlaying
    std::vector<eng::Ref<AudioObject>>& PauseAudioList() { return pauseAudioLsit; }

    AudioObject* GetSourceByName(const std::string& audioName);  // first listed with that clip
    AudioObject* PlayVoice(const std::string& audioName, bool isLoop = true, eng::GameObject* parent = nullptr,
                           ClipType clipType = ClipType::BGM);
    // Each acts only when the list holds the source.
    void PlayAudioObj(AudioObject* source);
    void StopAudioObj(AudioObject* source);
    void PauseAudioObj(AudioObject* source);
    // Empties the pause list, then pauses each playing listed source and remembers it.
    void PauseAllPlaying();
    // Plays each remembered source that still exists and is not playing; keeps the list.
    void PlayAllLastPause();
    void RefreshMute();
    void DestroySource(AudioObject* source);  // from the list, not from the pause list
    void Clear();                            // the list and the pause list

    bool Holds(const AudioObject* source) const;
};

}  // namespace game
