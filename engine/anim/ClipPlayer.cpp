/*
 * Applies an animation clip to a tree of objects over time. Play resolves the curves' paths and
 * renderers once into bindings, Advance and SetNormalizedTime move the clip time, and Sample
 * writes the bound curves' values at that time. The bindings point into the clip's curve list, so
 * the clip must stay held and its curves unchanged while they exist.
 */
#include "engine/anim/ClipPlayer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

void ClipPlayer::Play(std::shared_ptr<AnimationClip> clip, Transform* root, float normalizedTime) {
    // Emptied before clip_ is replaced, because the bindings hold raw pointers to the old clip's
    // curves.
    bindings_.clear();
    clip_ = std::move(clip);
    playing_ = clip_ && root;
    if (!playing_) return;
    for (const auto& curve : clip_->curves) {
        Transform* target = curve.path.empty() ? root : root->Find(curve.path);
        if (!target) {
            Log::Error("animation '%s' on '%s': no object at '%s'; that curve is skipped", clip_->name.c_str(),
                       root->GetPath().c_str(), curve.path.c_str());
            continue;
        }
        MeshRenderer* renderer = nullptr;
        if (curve.property == AnimationClip::Property::MaterialFloat) {
            renderer = target->gameObject->GetComponent<MeshRenderer>();
            if (!renderer || curve.materialSlot >= renderer->materialCount()) {
                Log::Error("animation '%s' on '%s': '%s' has no material %d for '%s'; that curve is skipped",
                           clip_->name.c_str(), root->GetPath().c_str(), target->GetPath().c_str(), curve.materialSlot,
                           curve.materialProperty.c_str());
                continue;
            }
        }
        bindings_.push_back({target, renderer, &curve});
    }
    SetNormalizedTime(normalizedTime);
}

float ClipPlayer::NormalizedTime() const {
    // With no length to divide by, the answer follows the state: 0 while playing, 1 otherwise.
    if (!clip_ || clip_->length <= 0) return playing_ ? 0.0f : 1.0f;
    return std::clamp(time_ / clip_->length, 0.0f, 1.0f);
}

void ClipPlayer::SetNormalizedTime(float n) {
    if (!clip_) return;
    // NaN has to become 0 first, as clamp would let it through. On a 2 second clip, 0.25 gives 0.5
    // s.
    time_ = std::clamp(std::isfinite(n) ? n : 0.0f, 0.0f, 1.0f) * clip_->length;
    Sample();
}

bool ClipPlayer::Advance(float dt) {
    if (!playing_ || !clip_) return false;
    const float len = clip_->length;
    // A clip without length is a single pose: it ends on the first Advance whatever `dt` is, or,
    // if it loops, is posed again on each call and does not end.
    if (len <= 0) {
        time_ = 0;
        if (!clip_->loop) playing_ = false;
        Sample();
        return !playing_;
    }
    time_ += dt;
    if (clip_->loop) {
        time_ = std::fmod(time_, len);
        // fmod keeps the sign of the time: with length 2, going from 0.5 by -1 gives -0.5, which
        // becomes 1.5.
        if (time_ < 0) time_ += len;
    } else if (time_ >= len) {
        time_ = len;
        playing_ = false;
    } else if (time_ <= 0 && dt < 0) {
        time_ = 0;
        playing_ = false;
    }
    Sample();
    return !playing_;
}

void ClipPlayer::Sample() {
    for (const auto& b : bindings_) {
        Transform* t = b.target.Get();
        if (!t) continue;  // destroyed since Play
        switch (b.curve->property) {
            case AnimationClip::Property::Position: t->SetLocalPosition(b.curve->SampleVec(time_)); break;
            case AnimationClip::Property::Rotation: t->SetLocalRotation(b.curve->SampleRotation(time_)); break;
            case AnimationClip::Property::Scale: t->SetLocalScale(b.curve->SampleVec(time_)); break;
            case AnimationClip::Property::MaterialFloat:
                // The material is fetched by slot on each sample rather than kept from Play. A
                // float curve carries its value in x.
                if (MeshRenderer* r = b.renderer.Get())
                    if (Material* m = r->material(b.curve->materialSlot))
                        m->SetFloat(b.curve->materialProperty, b.curve->SampleVec(time_).x);
                break;
        }
    }
}

}  // namespace eng
