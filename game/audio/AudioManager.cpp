/*
 * Turns sound names into clips and hands each playback to one of two pools, chosen by AudioType.
 * Both pools come back here for their parts: the named one asks for the clip, searches the scene
 * for a known source and has a new one made when none fits. The clip cache and the source root are
 * shared, and the root is made again on demand after ClearAll. Mute is a state on each source, so
 * a changed sound switch has to be pushed out through RefreshAudioMute.
 */
#include "game/audio/AudioManager.h"

#include "engine/asset/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/Prefab.h"
#include "game/audio/AudioObject.h"
#include "game/audio/UnVariableSourceManager.h"
#include "game/audio/VariableSourceManager.h"
#include "game/core/Util.h"
#include "game/data/PlayerPrefsTool.h"

namespace game {

AudioManager::AudioManager()
    : variableManager(std::make_unique<VariableSourceManager>()),
      unVariableManager(std::make_unique<UnVariableSourceManager>()) {}

// Defined here because the unique_ptr members need the complete pool types, which the header only
// declares.
AudioManager::~AudioManager() = default;

void AudioManager::Awake() { audioSourcePre = Util::GetGameObjectByPath(SOURCE_TEMPLATE_PATH); }

void AudioManager::OnDestroy() { Singleton<AudioManager>::OnDestroy(); }

// The named pool gets the name instead of the clip, since it also searches for a running source by
// that name. The one-shot pool needs just the clip.
AudioObject* AudioManager::PlayVoice(const std::string& audioName, AudioType audioType, eng::GameObject* parent,
                                     bool isLoop, ClipType clipType) {
    if (audioType == AudioType::UnVariable) return unVariableManager->PlayVoice(audioName, isLoop, parent, clipType);
    return variableManager->PlayVoice(GetAudioClipByName(audioName), parent, clipType);
}

void AudioManager::PlayUnVaAudioObj(AudioObject* audioObj) { unVariableManager->PlayAudioObj(audioObj); }

AudioObject* AudioManager::InstantiateAudioSource(AudioType audioType, ClipType clipType) {
    eng::Transform* root = SourcesRoot()->transform();
    eng::GameObject* obj = audioSourcePre ? eng::Instantiate(audioSourcePre, root) : nullptr;
    if (!obj) {
        // Without the template the sounds still play, on plain 2D sources made here.
        static bool told = false;
        if (!told) eng::Log::Error("audio source template %s missing; using plain sources", SOURCE_TEMPLATE_PATH);
        told = true;
        obj = eng::GameObject::Create("AudioSource", root);
        // The AudioSource goes on before the AudioObject, whose Awake looks for one and otherwise
        // logs an error and adds its own.
        obj->AddComponent<eng::AudioSource>();
    }
    AudioObject* audioObj = obj->GetComponent<AudioObject>();
    if (!audioObj) audioObj = obj->AddComponent<AudioObject>();
    audioObj->Set_AudioType(audioType);
    audioObj->Set_ClipType(clipType);  // refreshes the mute state
    return audioObj;
}

std::shared_ptr<eng::AudioClip> AudioManager::GetAudioClipByName(const std::string& clipName) {
    // The cached value may be null: a second request for a missing clip answers null from here,
    // without another load or log line.
    if (auto it = curAudioDic.find(clipName); it != curAudioDic.end()) return it->second;
    std::string path = VOICES_FOLDER + clipName;
    auto clip = eng::Resources::Load<eng::AudioClip>(path);
    if (!clip) Util::LogMissingResource(path);
    curAudioDic[clipName] = clip;  // a miss too, so it is not searched again
    return clip;
}

void AudioManager::RefreshAudioMute() {
    variableManager->RefreshMute();
    unVariableManager->RefreshMute();
}

// Only the named pool takes part in this pair; one-shots from the other pool are not touched.
void AudioManager::PauseAllSources() { unVariableManager->PauseAllPlaying(); }
void AudioManager::UnPauseAllSources() { unVariableManager->PlayAllLastPause(); }

void AudioManager::ResetSource(AudioObject* audioObj) {
    if (!audioObj) return;
    audioObj->Set_AudioClip(nullptr);
    audioObj->SetPlayOnAwake(false);
    audioObj->SetLoop(false);
    audioObj->SetVolume(1);
    audioObj->SetSpatialBlend(0);
    audioObj->Stop();
    // An end call that PlayVoice has scheduled is not cancelled here. With the callback empty,
    // PlayCallBack simply returns when it comes.
    audioObj->EndAudioCallBack = nullptr;
}

void AudioManager::DestroySource(AudioObject* audioObj) {
    if (!audioObj) return;
    if (audioObj->_AudioType() == AudioType::Variable)
        variableManager->DestroySource(audioObj);
    else
        unVariableManager->DestroySource(audioObj);
}

void AudioManager::PauseUnVariVoice(const std::string& audioName, eng::GameObject* parent) {
    // The lookup may answer null or a source that is no longer listed; the pool ignores both,
    // because it acts only on what Holds confirms. The stop by name below relies on the same
    // check.
    unVariableManager->PauseAudioObj(GetAudioByRootName(audioName, parent));
}
void AudioManager::PauseUnVariVoice(AudioObject* audioObj) { unVariableManager->PauseAudioObj(audioObj); }

void AudioManager::StopUnVariVoice(const std::string& audioName, eng::GameObject* parent) {
    unVariableManager->StopAudioObj(GetAudioByRootName(audioName, parent));
}
void AudioManager::StopUnVariVoice(AudioObject* audioObj) { unVariableManager->StopAudioObj(audioObj); }

AudioObject* AudioManager::GetAudioByRootName(const std::string& audioName, eng::GameObject* rootTrans) {
    eng::GameObject* root = rootTrans ? rootTrans : SourcesRoot();
    // Several children can match once a list was cleared under a parent that lives on; the
    // one still listed is the one the manager plays, so it wins.
    AudioObject* firstMatch = nullptr;
    for (size_t i = 0; i < root->ChildCount(); i++) {
        eng::GameObject* child = root->Child(i);
        if (!child->IsAlive() || child->name != audioName) continue;
        AudioObject* obj = child->GetComponent<AudioObject>();
        // The clip's name must match as well as the object's. A source whose clip failed to load
        // has no clip name to compare, so the named pool's PlayVoice looks for those itself.
        if (!obj || obj->_AudioType() != AudioType::UnVariable || obj->GetClipName() != audioName) continue;
        if (unVariableManager->Holds(obj)) return obj;
        if (!firstMatch) firstMatch = obj;
    }
    return firstMatch;
}

// The named list is emptied before the root is destroyed, so when a source's OnDestroy reports
// back there is nothing left in it to remove. Resetting the reference makes the next SourcesRoot
// call create a new root instead of handing out the one being destroyed.
void AudioManager::ClearAll() {
    variableManager->Clear();
    unVariableManager->Clear();
    if (eng::GameObject* root = sourcesRoot.Get()) eng::Destroy(root);
    sourcesRoot.Reset();
}

eng::GameObject* AudioManager::SourcesRoot() {
    if (!sourcesRoot) sourcesRoot = eng::GameObject::Create("AudioSources");
    return sourcesRoot.Get();
}

bool AudioManager::IsCloseBGM() const { return PlayerPrefsTool::GetBool(IS_CLOSE_SOUND, false); }
void AudioManager::SetIsCloseBGM(bool value) {
    // Stored before the refresh, because each source's RefreshMute reads the switch back from the
    // store.
    PlayerPrefsTool::SetBool(IS_CLOSE_SOUND, value);
    RefreshAudioMute();
}
bool AudioManager::IsCloseSound() const { return PlayerPrefsTool::GetBool(IS_CLOSE_MUSIC, false); }
void AudioManager::SetIsCloseSound(bool value) {
    PlayerPrefsTool::SetBool(IS_CLOSE_MUSIC, value);
    RefreshAudioMute();
}
bool AudioManager::IsCloseVibrate() const { return PlayerPrefsTool::GetBool(IS_CLOSE_VIBRATE, false); }
// No refresh is needed, as RefreshMute of a source reads only the two sound switches.
void AudioManager::SetIsCloseVibrate(bool value) { PlayerPrefsTool::SetBool(IS_CLOSE_VIBRATE, value); }

}  // namespace game
