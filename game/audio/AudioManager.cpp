#include "game/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/asset/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/serialize/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/Prefab.h"
#include "engine/ui/EventSystem.h"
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

void AudioManager::Update() {
    // Where the player last touched: the sounds a touch sets off belong to what it touched,
    // also those that follow a moment later.
    if (eng::Input::touchCount() > 0) {
        lastPointer_ = eng::Input::GetTouch(0).position;
        hasPointer_ = !eng::EventSystem::IsPointerOverGameObject(eng::Input::GetTouch(0).fingerId);
    }
}

AudioObject* AudioManager::PlayVoice(const std::string& audioName, AudioType audioType, eng::GameObject* parent,
                                     bool isLoop, ClipType clipType) {
    const SoundTable& table = SoundTable::Get();
    PlayRecord record;
    record.sound = audioName;
    const SoundEntry& asked = table.Find(audioName);
    Acting acting;
    if (asked.kind == SoundKind::Room) acting = ActingObject(parent);
    if (acting.object) record.actingObject = acting.object->transform()->GetPath();
    if (audioType == AudioType::UnVariable) {
        // found again by its name: the name plays as it is, one take
        AudioObject* source = unVariableManager->PlayVoice(audioName, isLoop, parent, clipType);
        record.played = audioName;
        record.clip = source ? source->GetClipName() : std::string();
        if (source) Shape(source, asked, acting, parent != nullptr, record);
        if (playRecorder) playRecorder(record);
        return source;
    }
    const std::string& played = table.Resolve(audioName, acting.names, eng::SceneManager::GetActiveSceneName());
    const SoundEntry& entry = table.Find(played);
    record.played = played;
    const std::string file = entry.name.empty() ? played : PickTake(entry);
    std::shared_ptr<eng::AudioClip> clip;
    if (file == played) {
        clip = GetAudioClipByName(file);
    } else {
        // a later take: quietly the first one when it is missing (the content test says so)
        auto it = curAudioDic.find(file);
        if (it != curAudioDic.end()) {
            clip = it->second;
        } else {
            clip = curAudioDic[file] = eng::Resources::TryLoad<eng::AudioClip>(VOICES_FOLDER + file);
            // a take is its sound: the clip answers to the sound's name, as every clip does
            if (clip) clip->name = played;
        }
        if (!clip) clip = GetAudioClipByName(played);
    }
    if (!clip && played != audioName) clip = GetAudioClipByName(audioName);  // the object's own is missing: the generic one
    AudioObject* source = variableManager->PlayVoice(clip, parent, clipType);
    record.clip = !clip ? std::string() : curAudioDic[file] == clip ? file : clip->name;
    if (source) Shape(source, entry, acting, parent != nullptr, record);
    if (playRecorder) playRecorder(record);
    return source;
}

AudioManager::Acting AudioManager::ActingObject(eng::GameObject* parent) const {
    Acting acting;
    eng::GameObject* hit = parent;
    if (hit) {
        acting.point = hit->transform()->position();
    } else if (hasPointer_) {
        eng::Camera* camera = eng::Camera::main();
        eng::RaycastHit rayHit;
        if (camera && eng::Physics::Raycast(camera->ScreenPointToRay(lastPointer_), rayHit)) {
            hit = rayHit.collider->gameObject;
            acting.point = rayHit.point;
        }
    }
    acting.object = hit;
    for (eng::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) acting.names.push_back(t->gameObject->name);
    return acting;
}

float AudioManager::Random01() {
    // xorshift32: the same sequence every run, so a replay hears the same takes
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

std::string AudioManager::PickTake(const SoundEntry& entry) {
    const std::string& name = entry.name;
    if (entry.takes <= 1 || name.empty()) return name;
    auto it = lastTake_.find(name);
    int take = static_cast<int>(Random01() * static_cast<float>(entry.takes)) % entry.takes;
    if (it != lastTake_.end() && take == it->second) take = (take + 1 + static_cast<int>(Random01() * static_cast<float>(entry.takes - 1))) % entry.takes;
    lastTake_[name] = take;
    return take == 0 ? name : name + "_" + std::to_string(take + 1);
}

float AudioManager::Vary(float range, float& last) {
    if (range <= 0) return 0;
    // at least a quarter of the range from the last value, so two plays never match
    float v = 0;
    for (int tries = 0; tries < 8; tries++) {
        v = (Random01() * 2 - 1) * range;
        if (std::fabs(v - last) >= 0.25f * range) break;
    }
    last = v;
    return v;
}

void AudioManager::Shape(AudioObject* source, const SoundEntry& entry, const Acting& acting, bool owned, PlayRecord& record) {
    eng::AudioSource* s = source->_audioSource.Get();
    if (!s) return;
    record.kind = entry.kind;
    // pitch only upwards: a take then never outlasts its clip's length, which is when the pool
    // takes its source back
    float pitch = 1 + 0.5f * (entry.pitch + Vary(entry.pitch, lastPitch_[entry.name]));
    float gainDb = Vary(entry.gainDb, lastGain_[entry.name]);
    s->pitch = pitch;
    s->volume = std::clamp(entry.volume * std::pow(10.0f, gainDb / 20), 0.0f, 1.0f);
    s->minDistance = entry.minDistance;
    s->maxDistance = entry.maxDistance;
    // in the room: at the object (a source under its object follows it), else flat; only what
    // sounds in the room (or is the player's own step) feeds its reverb
    bool placed = entry.kind == SoundKind::Room && acting.object;
    s->spatialBlend = placed ? 1.0f : 0.0f;
    s->reverbSend = placed || entry.kind == SoundKind::Self ? 1.0f : 0.0f;
    // a source taken again from the pool keeps the place it had: put it where this sound is
    if (owned)
        source->transform->SetLocalPosition(eng::Vec3(0));
    else if (placed)
        source->transform->SetPosition(acting.point);
    record.placed = placed;
    record.position = placed ? source->transform->position() : eng::Vec3(0);
    record.pitch = pitch;
    record.volume = s->volume;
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
    if (eng::AudioSource* s = audioObj->_audioSource.Get()) {
        s->pitch = 1;
        s->reverbSend = 0;
    }
    audioObj->Stop();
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
