/*
 * Keeps the enabled listeners in the order they were enabled; enabling adds one and disabling
 * removes it, and the oldest still alive sets the master volume.
 */
#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/serialize/FieldIO.h"

namespace eng {

ENG_REGISTER_COMPONENT(AudioListener, ENG_NO_BASE, ENG_FIELD(AudioListener, volume));

namespace {
std::vector<Ref<AudioListener>>& Enabled() {
    static auto* v = new std::vector<Ref<AudioListener>>();  // outlives listeners destroyed at exit
    return *v;
}
}  // namespace

// Dropping the dead entries first means the front one, if there is one, can be handed out without
// a further test.
AudioListener* AudioListener::Active() {
    auto& v = Enabled();
    std::erase_if(v, [](const Ref<AudioListener>& r) { return !r; });
    return v.empty() ? nullptr : v.front().Get();
}

float AudioListener::MasterVolume() {
    AudioListener* l = Active();
    return l ? std::max(0.0f, l->volume) : 1.0f;
}

void AudioListener::OnEnable() {
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), Ref<AudioListener>(this)) == v.end()) v.emplace_back(this);
}

void AudioListener::OnDisable() { std::erase(Enabled(), Ref<AudioListener>(this)); }

}  // namespace eng
