/*
 * The transform's local height is the only record of the water level; a move interpolates it over
 * time and updates the renderers' visibility with each write.
 */
#include "engine/fx/WaterSurface.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/time/Time.h"

namespace eng {

ENG_REGISTER_COMPONENT(WaterSurface, ENG_NO_BASE, ENG_FIELD(WaterSurface, emptyLevel));

void WaterSurface::Awake() { Apply(Level()); }

float WaterSurface::Level() const { return transform->localPosition().y; }

bool WaterSurface::IsEmpty() const { return Level() <= emptyLevel + 1e-4f; }

// A call during a move starts from the present height and drops the earlier callback without
// running it. With zero seconds, done runs before this returns.
void WaterSurface::LowerTo(float level, float seconds, std::function<void()> done) {
    from_ = Level();
    to_ = level;
    duration_ = std::max(seconds, 0.0f);
    elapsed_ = 0;
    done_ = std::move(done);
    moving_ = true;
    if (duration_ <= 0) Update();
}

void WaterSurface::Update() {
    if (!moving_) return;
    elapsed_ += Time::deltaTime();
    float k = duration_ > 0 ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
    Apply(from_ + (to_ - from_) * k);
    if (k >= 1) {
        moving_ = false;
        // The callback is moved out and moving_ cleared first, so it may itself call LowerTo.
        if (auto done = std::move(done_)) done();
    }
}

// The position must be written before IsEmpty, which reads the level back from the transform.
void WaterSurface::Apply(float level) {
    Vec3 p = transform->localPosition();
    p.y = level;
    transform->SetLocalPosition(p);
    // Hidden once empty, shown again when filled.
    for (MeshRenderer* r : gameObject->GetComponents<MeshRenderer>()) r->SetEnabled(!IsEmpty());
}

}  // namespace eng
