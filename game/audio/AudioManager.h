#pragma once
// AudioManager: every sound and music of the game, by name. Clips are loaded from
// "Voices/<name>" once and cached (misses too); each playback runs on a copy of the template
// "Prefabs/AudioSource" carrying an AudioObject. Variable sources are pooled one-shots,
// UnVariable sources are named and found again by name and parent.
//
// The two mute switches are stored crossed over (IsCloseBGM under "IS_CLOSE_SOUND",
// IsCloseSound under "IS_CLOSE_MUSIC"); saved settings depend on this, so keep it.
// Playback never checks the switches: muted sources still play, silently.
//
// What a name sounds like comes from the sound table (SoundTable): a room sound plays at its
// object in 3D, in the room's reverb (the parent given, else the object under the player's
// last touch, whose own sound the table may put in place of a generic one); a ui sound plays
// flat and dry. A sound with takes never plays the same take twice in a row; pitch and gain
// vary per play as the table says. playRecorder, when set, hears every playback (tests).
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "game/audio/AudioType.h"
#include "game/audio/SoundTable.h"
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
    // Sounds of things the names above do not cover (the sound table maps objects to them).
    static constexpr const char* CUPBOARD = "cupboard";
    static constexpr const char* LID = "lid";
    static constexpr const char* SAFE_DOOR = "safeDoor";
    static constexpr const char* CHAIN = "chain";
    static constexpr const char* PLUG_SEAT = "plugSeat";
    static constexpr const char* PAPER = "paper";
    static constexpr const char* GLASS = "glass";
    static constexpr const char* WATER = "water";
    static constexpr const char* LADDER_DOWN = "ladderDown";
    static constexpr const char* BOXES_DOWN = "boxesDown";
    static constexpr const char* FURNITURE_DRAG = "furnitureDrag";
    static constexpr const char* LIFT_DOOR = "liftDoor";
    static constexpr const char* SWITCH = "switch";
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

    // One playback as the manager made it: the name asked for, the sound and the file (its
    // take) that played, the object the player acted on (scene path, "" when none), where it
    // was heard. A take's clip answers to its sound's name (GetClipName), like every clip.
    struct PlayRecord {
        std::string sound, played, clip, actingObject;
        SoundKind kind = SoundKind::Ui;
        bool placed = false;  // heard from a point in the room (3D)
        eng::Vec3 position{0};
        float pitch = 1, volume = 1;
    };
    // Hears every playback of every manager (set it before the game starts, in tests).
    static inline std::function<void(const PlayRecord&)> playRecorder;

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
    void Update() override;
    void OnDestroy() override;

private:
    struct Acting {
        eng::GameObject* object = nullptr;
        eng::Vec3 point{0};
        std::vector<std::string> names;  // the object's name, then its parents'
    };
    // The object a sound belongs to: the parent given, else what lies under the last touch
    // through the main camera (nothing when it was on the interface).
    Acting ActingObject(eng::GameObject* parent) const;
    // Which take plays this time (never the one of the last play of the same sound).
    std::string PickTake(const SoundEntry& entry);
    float Vary(float range, float& last);
    // Kind, place, variation and reverb on a source that has just started.
    void Shape(AudioObject* source, const SoundEntry& entry, const Acting& acting, bool owned, PlayRecord& record);
    float Random01();

    eng::Vec2 lastPointer_{-1};
    bool hasPointer_ = false;
    uint32_t random_ = 0x2545F491u;
    std::unordered_map<std::string, int> lastTake_;
    std::unordered_map<std::string, float> lastPitch_, lastGain_;
};

}  // namespace game
