/*
 * Keeps the list of named sources and decides in PlayVoice whether a request restarts a known one
 * or makes a new one. The list holds references, not ownership: the objects live in the scene and
 * may disappear at any time, so entries are tested or pruned before use. Pausing everything fills
 * a second list, from which the later resume works.
 */
#include "game/audio/UnVariableSourceManager.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"

namespace game {

namespace {

// Drops the references whose object is gone, so RefreshMute can use the remaining ones without a
// test.
void Prune(std::vector<eng::Ref<AudioObject>>& list) {
    std::erase_if(list, [](const eng::Ref<AudioObject>& r) { return !r; });
}

}  // namespace

UnVariableSourceManager::UnVariableSourceManager() : audioType(AudioType::UnVariable) {}

bool UnVariableSourceManager::Holds(const AudioObject* source) const {
    // Without this test a null argument could match the entry of a source that has been destroyed.
    if (!source) return false;
    return std::any_of(curAudioObjList.begin(), curAudioObjList.end(),
                       [source](const eng::Ref<AudioObject>& r) { return r.Get() == source; });
}

AudioObject* UnVariableSourceManager::GetSourceByName(const std::string& audioName) {
    for (auto& r : curAudioObjList)
        if (r && r->GetClipName() == audioName) return r.Get();
    return nullptr;
}

AudioObject* UnVariableSourceManager::PlayVoice(const std::string& audioName, bool isLoop, eng::GameObject* parent,
                                                ClipType clipType) {
    AudioManager* manager = AudioManager::Instance();
    if (!manager) return nullptr;
    auto clip = manager->GetAudioClipByName(audioName);

    AudioObject* existing = manager->GetAudioByRootName(audioName, parent);
    if (!clip && !existing) {
        // A missing clip never matches by clip name; reuse the silent source made for it
        // before instead of adding one per request.
        eng::GameObject* root = parent ? parent : manager->SourcesRoot();
        for (auto& r : curAudioObjList)
            if (r && !r->_AudioClip() && r->gameObject->name == audioName && r->gameObject->Parent() == root)
                existing = r.Get();
    }
    // A source found in the scene but no longer listed, as after Clear under a parent that lives
    // on, is left alone and a new one is made.
    if (existing && Holds(existing)) {
        existing->Stop();  // from the start, also when it was paused
        existing->Play();
        return existing;
    }

    AudioObject* source = manager->InstantiateAudioSource(audioType, clipType);
    if (!source) return nullptr;
    // The copy is made under the source root. It has to become a direct child of the parent and
    // carry the sound's name, because GetAudioByRootName searches by exactly these.
    if (parent) source->transform->SetParent(parent->transform(), false);
    source->PlayVoice(clip);
    source->gameObject->name = audioName;
    source->SetLoop(isLoop);
    source->Play();
    curAudioObjList.emplace_back(source);
    return source;
}

void UnVariableSourceManager::PlayAudioObj(AudioObject* source) {
    if (Holds(source)) source->Play();
}

void UnVariableSourceManager::StopAudioObj(AudioObject* source) {
    if (Holds(source)) source->Stop();
}

void UnVariableSourceManager::PauseAudioObj(AudioObject* source) {
    if (Holds(source)) source->_Pause();
}

void UnVariableSourceManager::PauseAllPlaying() {
    pauseAudioLsit.clear();
    for (auto& r : curAudioObjList) {
        // Sources that were already paused or stopped are not remembered, so the resume does not
        // start them.
        if (!r || !r->IsPlaying()) continue;
        r->_Pause();
        pauseAudioLsit.push_back(r);
    }
}

void UnVariableSourceManager::PlayAllLastPause() {
    // The playing test spares a source that was started again since the pause; calling Play on it
    // is not needed.
    for (auto& r : pauseAudioLsit)
        if (r && !r->IsPlaying()) r->Play();
}

void UnVariableSourceManager::RefreshMute() {
    Prune(curAudioObjList);
    for (auto& r : curAudioObjList) r->RefreshMute();
}

// Reached from the source's own OnDestroy through the manager. The pause list may keep its
// reference, which PlayAllLastPause tests before use.
void UnVariableSourceManager::DestroySource(AudioObject* source) {
    std::erase_if(curAudioObjList, [source](const eng::Ref<AudioObject>& r) { return !r || r.Get() == source; });
}

// Only forgets the sources. Destroying those under the source root is left to
// AudioManager::ClearAll.
void UnVariableSourceManager::Clear() {
    curAudioObjList.clear();
    pauseAudioLsit.clear();
}

}  // namespace game
