#pragma once
// AudioManager: every sound and music of the game, by name. Clips are loaded from
// "Voices/<name>" once and cached (misses too); each playback runs on a copy of the template
// "Prefabs/AudioSource" carrying an AudioObject. Variable sources are pooled one-shots,
// UnVariable sources are named and found again by name and parent.
//
// The two mute switches are stored crossed over (IsCloseBGM under "IS_CLOSE_SOUND",
// IsCloseSound under "IS_CLOSE_MUSIC"); saved settings depend on this, so keep it.
// Playback never checks the switches: muted sources still play, silently.
// Main thread only.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Object.h"
#include "game/audio/AudioType.h"
#include "game/core/Singleton.h"

namespace eng {
class AudioClip;
class GameObject;
class Prefab;
}  // namespace eng

namespace game {

class AudioObject;
class VariableSourceManager;
class UnVariableSourceManager;

class AudioManager : public Singleton<AudioManager> {
public:
    // Sound names; the clip of each is "Voices/" + the name.
    static constexpr const char* BGM = "BGM";
    static constexpr const char* SELECT_LEVEL = "selectLevel";
    static constexpr const char* BGM_IN = "bgm_in";
    static constexpr const char* STEP = "step";
    static constexpr const char* GET = "get";
    static constexpr const char* USE = "use";
    static constexpr const char* FINISH = "finish";
    static constexpr const char* BUTTON = "button";
    static constexpr const char* ERROR = "error";
    static constexpr const char* physPassLock = "physPassLock";
    static constexpr const char* MOVE = "move";
    static constexpr const char* OPEN_GATE = "openGate";
    static constexpr const char* CLOSE_DOOR = "closeDoor";
    static constexpr const char* OPEN_CHOU_TI = "openChouTi";
    static constexpr const char* FIRE = "fire";
    static constexpr const char* LA_ZHA = "lazha";
    static constexpr const char* LA_SHUI_ZHA = "lashuizha";
    static constexpr const char* DIAN_JU = "dianju";
    static constexpr const char* DIAN_ZUAN = "dianzuan";
    static constexpr const char* DA_ZI_JI = "daziji";
    // Preference keys (see the note above on the crossing).
    static constexpr const char* IS_CLOSE_SOUND = "IS_CLOSE_SOUND";
    static constexpr const char* IS_CLOSE_MUSIC = "IS_CLOSE_MUSIC";
    static constexpr const char* IS_CLOSE_VIBRATE = "IS_CLOSE_VIBRATE";

    static constexpr const char* SOURCE_TEMPLATE_PATH = "Prefabs/AudioSource";
    static constexpr const char* VOICES_FOLDER = "Voices/";

    AudioManager();
    ~AudioManager() override;

    std::shared_ptr<eng::Prefab> audioSourcePre;   // "Prefabs/AudioSource", loaded in Awake
    eng::Ref<eng::GameObject> sourcesRoot;         // "AudioSources", made on demand
    std::unique_ptr<VariableSourceManager> variableManager;
    std::unique_ptr<UnVariableSourceManager> unVariableManager;
    // Clip cache by sound name; a failed load is kept as null so it is not searched again.
    std::unordered_map<std::string, std::shared_ptr<eng::AudioClip>> curAudioDic;

    // Plays audioName and answers the source that plays it (never null, also when the clip is
    // missing: that source then plays nothing). UnVariable: restarts the source of that name
    // under parent (or the source root) when one is known, else makes one with isLoop and
    // clipType. Variable: a pooled one-shot; isLoop is not passed on.
    AudioObject* PlayVoice(const std::string& audioName, AudioType audioType = AudioType::Variable,
                           eng::GameObject* parent = nullptr, bool isLoop = true,
                           ClipType clipType = ClipType::BGM);
    // Plays a named source again, only when the named list holds it.
    void PlayUnVaAudioObj(AudioObject* audioObj);
    // A fresh copy of the template under SourcesRoot with its mute state set; null (logged)
    // when the template is missing.
    AudioObject* InstantiateAudioSource(AudioType audioType, ClipType clipType);
    // Cache first, else loads "Voices/" + clipName and caches the result, also a miss (null).
    std::shared_ptr<eng::AudioClip> GetAudioClipByName(const std::string& clipName);

    void RefreshAudioMute();
    void PauseAllSources();    // pauses the playing named sources and remembers them
    void UnPauseAllSources();  // plays the remembered ones again

    // Clip none, play-on-awake off, loop off, volume 1, fully 2D, stopped, no end callback.
    void ResetSource(AudioObject* audioObj);
    // Forgets the source in the pool of its _AudioType (called as the source is destroyed).
    void DestroySource(AudioObject* audioObj);

    void PauseUnVariVoice(const std::string& audioName, eng::GameObject* parent = nullptr);
    void PauseUnVariVoice(AudioObject* audioObj);
    // Stops it; the source stays known and plays again on the next PlayVoice of its name.
    void StopUnVariVoice(const std::string& audioName, eng::GameObject* parent = nullptr);
    void StopUnVariVoice(AudioObject* audioObj);

    // The direct child of rootTrans (SourcesRoot when null) named audioName whose AudioObject
    // is UnVariable and plays the clip of that name; else null.
    AudioObject* GetAudioByRootName(const std::string& audioName, eng::GameObject* rootTrans = nullptr);

    // Before a scene change: empties both pools and destroys the source root with every
    // source under it. The switches and the clip cache stay.
    void ClearAll();

    eng::GameObject* SourcesRoot();  // made first when there is none

    bool IsCloseBGM() const;
    void SetIsCloseBGM(bool value);    // stores, then RefreshAudioMute
    bool IsCloseSound() const;
    void SetIsCloseSound(bool value);  // stores, then RefreshAudioMute
    bool IsCloseVibrate() const;
    void SetIsCloseVibrate(bool value);  // stores only

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
