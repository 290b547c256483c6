/*
 * Lends out pooled audio sources: PlayVoice takes one through GetCanUseSource, and the callback it
 * hands to the source brings it back through ReleaseSource. A source moves between canUseBuffer
 * and inUseBuffer; both hold engine references that go empty when the object is destroyed, so
 * entries are pruned before they are dereferenced. AudioManager makes and resets the sources, and
 * without its instance PlayVoice returns null.
 */
#include "game/audio/VariableSourceManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioObject.h"

namespace game {

namespace {

void Prune(std::vector<eng::Ref<AudioObject>>& list) {
    std::erase_if(list, [](const eng::Ref<AudioObject>& r) { return !r; });
}

}  // namespace

AudioObject* VariableSourceManager::PlayVoice(std::shared_ptr<eng::AudioClip> audioClip, eng::GameObject* parent,
                                              ClipType clipType) {
    AudioManager* manager = AudioManager::Instance();
    if (!manager) return nullptr;
    AudioObject* source = GetCanUseSource(clipType);
    if (!source) return nullptr;
    eng::GameObject* newParent = parent ? parent : manager->SourcesRoot();
    // At the parent's place: a 3D template then sounds from the object that made the noise.
    source->transform->SetParent(newParent->transform(), false);

    // The callback captures references instead of raw pointers because the source or the manager
    // may be destroyed before the clip ends; if either is empty it does nothing.
    eng::Ref<AudioObject> self(source);
    eng::Ref<AudioManager> owner(manager);
    source->PlayVoice(audioClip, [self, owner] {
        if (!self || !owner) return;
        owner->variableManager->ReleaseSource(self.Get());
    });
    if (audioClip) source->gameObject->name = audioClip->name;
    AddInUseBuffer(source);
    return source;
}

AudioObject* VariableSourceManager::GetCanUseSource(ClipType clipType) {
    Prune(canUseBuffer);
    if (canUseBuffer.empty()) {
        AudioManager* manager = AudioManager::Instance();
        return manager ? manager->InstantiateAudioSource(audioType, clipType) : nullptr;
    }
    // A reused source needs its clip type set and its state reset, while a new one gets the type
    // at creation.
    AudioObject* source = canUseBuffer.front().Get();
    source->Set_ClipType(clipType);
    // The typed zero picks the index overload; a plain 0 would be ambiguous with the pointer one.
    RemoveCanUseBuffer(size_t{0});
    if (AudioManager* manager = AudioManager::Instance()) manager->ResetSource(source);
    return source;
}

void VariableSourceManager::AddCanUseBuffer(AudioObject* source) { canUseBuffer.emplace_back(source); }

void VariableSourceManager::RemoveCanUseBuffer(size_t index) {
    if (index < canUseBuffer.size()) canUseBuffer.erase(canUseBuffer.begin() + static_cast<std::ptrdiff_t>(index));
}

void VariableSourceManager::RemoveCanUseBuffer(AudioObject* source) {
    std::erase_if(canUseBuffer, [source](const eng::Ref<AudioObject>& r) { return !r || r.Get() == source; });
}

void VariableSourceManager::AddInUseBuffer(AudioObject* source) { inUseBuffer.emplace_back(source); }

void VariableSourceManager::RemoveInUseBuffer(AudioObject* source) {
    std::erase_if(inUseBuffer, [source](const eng::Ref<AudioObject>& r) { return !r || r.Get() == source; });
}

void VariableSourceManager::ReleaseSource(AudioObject* source) {
    // Only a source this pool lent out comes back (not one forgotten by Clear meanwhile).
    auto it = std::find_if(inUseBuffer.begin(), inUseBuffer.end(),
                           [source](const eng::Ref<AudioObject>& r) { return r.Get() == source; });
    if (it == inUseBuffer.end()) return;
    // With A and B in use and C free, releasing A leaves B in use and C, A free. A second release
    // of A stops at the check above, so A is not listed as free twice.
    RemoveInUseBuffer(source);
    AddCanUseBuffer(source);
}

void VariableSourceManager::RefreshMute() {
    Prune(canUseBuffer);
    Prune(inUseBuffer);
    for (auto& r : canUseBuffer) r->RefreshMute();
    for (auto& r : inUseBuffer) r->RefreshMute();
}

// Only forgets the source; the object itself is not destroyed here.
void VariableSourceManager::DestroySource(AudioObject* source) {
    RemoveCanUseBuffer(source);
    RemoveInUseBuffer(source);
}

void VariableSourceManager::Clear() {
    canUseBuffer.clear();
    inUseBuffer.clear();
}

}  // namespace game
