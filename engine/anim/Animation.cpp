/*
 * Runs one clip at a time on the object's transform through player_, and keeps the callback that
 * belongs to it. Start begins the first clip if asked to, Play changes clip and callback together,
 * and Update moves the time on and fires the callback at the end. Entries in clips may be null, so
 * each search steps over them.
 */
#include "engine/anim/Animation.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"

namespace eng {

ENG_REGISTER_COMPONENT(Animation, ENG_NO_BASE, ENG_FIELD(Animation, clips), ENG_FIELD(Animation, playAutomatically),
                       ENG_FIELD(Animation, speed));

AnimationClip* Animation::GetClip(const std::string& clipName) const {
    for (const auto& c : clips)
        if (c && c->name == clipName) return c.get();
    return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (clip) clips.push_back(std::move(clip));
}

bool Animation::Play() {
    // Cleared before the search, so a callback from an earlier Play is dropped even when no clip
    // is found.
    onEnd_ = nullptr;
    for (const auto& c : clips)
        if (c) {
            player_.Play(c, transform);
            return true;
        }
    Log::Error("Animation on '%s': no clip to play", transform->GetPath().c_str());
    return false;
}

bool Animation::Play(const std::string& clipName, std::function<void()> onEnd) {
    onEnd_ = nullptr;
    for (const auto& c : clips)
        if (c && c->name == clipName) {
            player_.Play(c, transform);
            onEnd_ = std::move(onEnd);
            return true;
        }
    Log::Error("Animation on '%s': no clip named '%s'", transform->GetPath().c_str(), clipName.c_str());
    return false;
}

bool Animation::IsPlaying(const std::string& clipName) const {
    return player_.IsPlaying() && player_.Clip() && player_.Clip()->name == clipName;
}

void Animation::Start() {
    // A clip already chosen through Play before Start is left running.
    if (playAutomatically && !player_.Clip()) {
        for (const auto& c : clips)
            if (c) {
                player_.Play(c, transform);
                break;
            }
    }
}

void Animation::Update() {
    if (!player_.Advance(Time::deltaTime() * speed) || !onEnd_) return;
    auto done = std::move(onEnd_);  // the callback may play again and set a new one
    // A moved-from std::function has an unspecified value, so it is emptied here to keep the
    // callback from running twice.
    onEnd_ = nullptr;
    done();
}

}  // namespace eng
