#pragma once
// VariableSourceManager: the pool of anonymous one-shot sources. A source is taken for one
// clip and given back when the clip's length has elapsed (also if it was stopped early),
// so effects never make more sources than play at once. Free sources are reused in the
// order they were released; a new one is made only when none is free. Owned by AudioManager;
// main thread only.
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "game/audio/AudioType.h"

namespace eng {
class AudioClip;
class GameObject;
}  // namespace eng

namespace game {

class AudioObject;

class VariableSourceManager {
public:
    std::vector<eng::Ref<AudioObject>> canUseBuffer;  // free, oldest released first
    std::vector<eng::Ref<AudioObject>> inUseBuffer;   // playing a clip
    AudioType audioType = AudioType::Variable;

    // Takes a free (or new) source, parents it to parent (or the source root), plays the
    // clip, names the object after the clip. Null only when no source can be made.
    AudioObject* PlayVoice(std::shared_ptr<eng::AudioClip> audioClip, eng::GameObject* parent = nullptr,
                           ClipType clipType = ClipType::BGM);
    void RefreshMute();                      // free ones, then those in use
    void DestroySource(AudioObject* source);  // out of whichever list holds it
    void Clear();                            // both lists; the objects are left alone

private:
    AudioObject* GetCanUseSource(ClipType clipType);
    void AddCanUseBuffer(AudioObject* source);
    void RemoveCanUseBuffer(size_t index);
    void RemoveCanUseBuffer(AudioObject* source);
    void AddInUseBuffer(AudioObject* source);
    void RemoveInUseBuffer(AudioObject* source);
    void ReleaseSource(AudioObject* source);  // in use -> free
};

}  // namespace game
