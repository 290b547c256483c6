/*
 * Keeps lists of the enabled colliders and bodies, answers ray queries against the colliders and
 * lets the bodies fall onto them. A query first tests flat world boxes, then asks the shapes that
 * pass for an exact hit. Those boxes are rebuilt lazily, when a transform's version moved on or
 * the dirty flag is set. The falling step reads the same collider list but goes through each
 * collider's own cached bounds, which refresh themselves.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"

namespace eng {

ENG_REGISTER_COMPONENT(Collider, ENG_NO_BASE, ENG_FIELD(Collider, center), ENG_FIELD(Collider, isTrigger));
ENG_REGISTER_COMPONENT(BoxCollider, Collider, ENG_FIELD(BoxCollider, size));
ENG_REGISTER_COMPONENT(SphereCollider, Collider, ENG_FIELD(SphereCollider, radius));
ENG_REGISTER_COMPONENT(Rigidbody, ENG_NO_BASE, ENG_FIELD(Rigidbody, useGravity), ENG_FIELD(Rigidbody, isKinematic),
                       ENG_FIELD(Rigidbody, freezeRotation), ENG_FIELD(Rigidbody, velocity));

namespace {
// Built on first use, so a collider can register however early it is enabled. The pointers are not
// owned: OnEnable adds them and OnDisable must take them out again.
std::vector<Collider*>& Colliders() {
    static std::vector<Collider*> v;
    return v;
}
// Flat world bounds of every enabled collider, rebuilt when anything moved or changed.
struct FlatCollider {
    Vec3 mn, mx;
    Collider* c;
};
std::vector<FlatCollider> gFlat;
// Transform::GlobalVersion at the last rebuild; movement shows up as a difference from it.
uint64_t gFlatVersion = 0;
// Covers what the transform version cannot show: colliders enabled or disabled, and edits to
// center or size.
bool gFlatDirty = true;

std::vector<Rigidbody*>& Bodies() {
    static std::vector<Rigidbody*> v;
    return v;
}

// Slab test of a ray against an axis-aligned box; the entry distance or < 0.
float RayAabb(Vec3 o, Vec3 invD, Vec3 mn, Vec3 mx, int* axis = nullptr) {
    // The ray is inside the box between tmin and tmax, narrowed slab by slab. From x = -5 along
    // +x, a box from -1 to 1 gives 4 and 6.
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int hitAxis = 0;
    for (int i = 0; i < 3; i++) {
        float t1 = (mn[i] - o[i]) * invD[i];
        float t2 = (mx[i] - o[i]) * invD[i];
        // NaN comes from 0 * infinity: no movement on this axis and an origin exactly on a face.
        // Such an axis sets no limit.
        if (std::isnan(t1) || std::isnan(t2)) {  // parallel and on the slab's edge
            if (o[i] < mn[i] || o[i] > mx[i]) return -1;
            continue;
        }
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            // The slab entered last is the face the ray hits, so its axis gives the normal.
            hitAxis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    // The whole box lies behind the origin.
    if (tmax < 0) return -1;
    if (axis) *axis = hitAxis;
    return tmin < 0 ? 0 : tmin;  // starting inside counts as a hit at 0
}
// Zero components become plus infinity, negative zero included, so RayAabb needs no separate case
// for rays parallel to a slab.
Vec3 SafeInv(Vec3 d) {
    return {d.x != 0 ? 1 / d.x : std::numeric_limits<float>::infinity(),
            d.y != 0 ? 1 / d.y : std::numeric_limits<float>::infinity(),
            d.z != 0 ? 1 / d.z : std::numeric_limits<float>::infinity()};
}
}  // namespace

void Collider::OnEnable() {
    Colliders().push_back(this);
    gFlatDirty = true;
}
void Collider::OnDisable() {
    std::erase(Colliders(), this);
    gFlatDirty = true;
}
void Collider::BoundsChanged() {
    // Version 0 marks the cache as stale, so the next Refresh recomputes although the transform
    // itself has not moved.
    cachedVersion_ = 0;
    gFlatDirty = true;
}

// The reference points at shared storage that the next rebuild overwrites, so use it at once and
// do not keep it.
static const std::vector<FlatCollider>& Flat() {
    uint64_t v = Transform::GlobalVersion();
    if (gFlatDirty || v != gFlatVersion) {
        gFlat.clear();
        for (Collider* c : Colliders()) {
            FlatCollider f{};
            c->WorldBounds(f.mn, f.mx);
            f.c = c;
            gFlat.push_back(f);
        }
        gFlatVersion = v;
        gFlatDirty = false;
    }
    return gFlat;
}

// Recomputes the matrices and bounds only when the transform's version differs from the cached
// one. Code that reads a cached member must call this first.
void Collider::Refresh() const {
    uint64_t v = transform->version();
    if (v == cachedVersion_) return;
    cachedVersion_ = v;
    cachedWorld_ = transform->localToWorldMatrix();
    cachedInv_ = glm::inverse(cachedWorld_);
    Vec3 lmin, lmax;
    LocalBounds(lmin, lmax);
    Vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    // The bits of i pick a corner: 5 is binary 101, so max x, min y, max z. All eight are needed
    // because a rotation can make any of them the extreme; a unit box turned 45 degrees about y is
    // about 1.41 wide.
    for (int i = 0; i < 8; i++) {
        Vec3 c((i & 1) ? lmax.x : lmin.x, (i & 2) ? lmax.y : lmin.y, (i & 4) ? lmax.z : lmin.z);
        Vec3 w = Vec3(cachedWorld_ * Vec4(c, 1));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    cachedMin_ = mn;
    cachedMax_ = mx;
}

void Collider::WorldBounds(Vec3& mn, Vec3& mx) const {
    Refresh();
    mn = cachedMin_;
    mx = cachedMax_;
}

Vec3 Collider::WorldCenter() const {
    Refresh();
    return Vec3(cachedWorld_ * Vec4(center, 1));
}

void BoxCollider::LocalBounds(Vec3& mn, Vec3& mx) const {
    mn = center - size * 0.5f;
    mx = center + size * 0.5f;
}

// Moves the ray into local space, where the box is axis-aligned, runs the slab test there and
// brings the hit back to the world.
float BoxCollider::Intersect(const Ray& ray, Vec3& normal) const {
    Refresh();
    Vec3 o = Vec3(cachedInv_ * Vec4(ray.origin, 1));
    // With w = 0 the translation is left out, as a direction needs. It is not normalized again, so
    // o + d * t stays on the same ray.
    Vec3 d = Vec3(cachedInv_ * Vec4(ray.direction, 0));
    Vec3 mn = center - size * 0.5f, mx = center + size * 0.5f;
    int axis = 0;
    float t = RayAabb(o, SafeInv(d), mn, mx, &axis);
    if (t < 0) return -1;
    Vec3 n(0);
    // The normal faces against the ray: moving towards +x hits the face whose normal is -x.
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    // The inverse transpose keeps the normal perpendicular to its face under uneven scale.
    normal = glm::normalize(Vec3(glm::transpose(cachedInv_) * Vec4(n, 0)));
    // t is in local units along d; convert to world distance.
    Vec3 worldHit = Vec3(cachedWorld_ * Vec4(o + d * t, 1));
    return glm::length(worldHit - ray.origin);
}

void SphereCollider::LocalBounds(Vec3& mn, Vec3& mx) const {
    mn = center - Vec3(radius);
    mx = center + Vec3(radius);
}

// Solves t * t + 2 * b * t + cc = 0, which needs a unit-length direction. Starting 5 from the
// centre and aiming at it with r = 1: b = -5, cc = 24, disc = 1, so t = 4.
float SphereCollider::Intersect(const Ray& ray, Vec3& normal) const {
    Refresh();
    Vec3 c = Vec3(cachedWorld_ * Vec4(center, 1));
    Vec3 s = transform->lossyScale();
    float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Vec3 oc = ray.origin - c;
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0) return -1;
    float sq = std::sqrt(disc);
    float t = -b - sq;
    // The near crossing is behind the origin, so try the far one; if that is behind too, the
    // sphere is missed.
    if (t < 0) t = -b + sq;
    if (t < 0) return -1;
    if (cc < 0) t = 0;  // inside
    Vec3 p = ray.GetPoint(t);
    // At the exact centre no outward direction exists, so the normal points back along the ray.
    normal = glm::length(p - c) > 0 ? glm::normalize(p - c) : -ray.direction;
    return t;
}

Transform* RaycastHit::transform() const { return collider ? collider->transform : nullptr; }

const std::vector<Collider*>& Physics::AllColliders() { return Colliders(); }

// Collects every hit within maxDistance, nearest first; equal distances come in no fixed order.
// Triggers are hit like solid colliders.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& rayIn, float maxDistance, int layerMask) {
    Ray ray = rayIn;
    // Distances are world units only for a unit direction. The direction must not be zero, since
    // it is divided by its length.
    ray.direction = glm::normalize(ray.direction);
    Vec3 inv = SafeInv(ray.direction);
    std::vector<RaycastHit> hits;
    for (const FlatCollider& f : Flat()) {
        float coarse = RayAabb(ray.origin, inv, f.mn, f.mx);
        if (coarse < 0 || coarse > maxDistance) continue;
        Collider* c = f.c;
        // Layer 3 is tested as bit 8 of the mask.
        if (!((1 << c->gameObject->layer) & layerMask)) continue;
        Vec3 n;
        float t = c->Intersect(ray, n);
        if (t < 0 || t > maxDistance) continue;
        hits.push_back({c, ray.GetPoint(t), n, t});
    }
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    return hits;
}

// Like RaycastAll, but each hit shortens the reach to its own distance, so farther boxes drop out
// early. On a tie the collider enabled later wins. Without a hit, the caller's hit stays
// untouched.
bool Physics::Raycast(const Ray& rayIn, RaycastHit& hit, float maxDistance, int layerMask) {
    Ray ray = rayIn;
    ray.direction = glm::normalize(ray.direction);
    Vec3 inv = SafeInv(ray.direction);
    float best = maxDistance;
    bool found = false;
    for (const FlatCollider& f : Flat()) {
        float coarse = RayAabb(ray.origin, inv, f.mn, f.mx);
        if (coarse < 0 || coarse > best) continue;
        Collider* c = f.c;
        if (!((1 << c->gameObject->layer) & layerMask)) continue;
        Vec3 n;
        float t = c->Intersect(ray, n);
        if (t < 0 || t > best) continue;
        best = t;
        hit = {c, ray.GetPoint(t), n, t};
        found = true;
    }
    return found;
}

// ---------------------------------------------------------------- bodies

void Rigidbody::OnEnable() {
    // Enabling wakes the body and restarts its fall count, as WakeUp does.
    resting_ = false;
    fallen_ = 0;
    Bodies().push_back(this);
}
void Rigidbody::OnDisable() { std::erase(Bodies(), this); }

void Rigidbody::StepAll(float dt) {
    if (dt <= 0) return;
    // A copy, so the loop stays valid if the list of bodies changes during the step.
    auto bodies = Bodies();
    for (Rigidbody* b : bodies) {
        // A resting body stays put until it is woken or enabled again, even if its support moves
        // away.
        if (b->isKinematic || b->resting_ || !b->IsActiveAndEnabled()) continue;
        // Velocity changes before the move, so gravity already counts in the first step: at 1/60
        // s, -0.1635 m/s and about -0.0027 m.
        if (b->useGravity) b->velocity += Physics::gravity * dt;
        Vec3 move = b->velocity * dt;
        // The body's extent: its own solid colliders and those of its children (a model whose
        // collider sits on a child part), else its pivot.
        Vec3 mn(std::numeric_limits<float>::infinity()), mx(-std::numeric_limits<float>::infinity());
        bool sized = false;
        for (Collider* c : Colliders()) {
            if (c->isTrigger || !c->transform->IsChildOf(b->transform)) continue;
            Vec3 cmn, cmx;
            // Bodies moved earlier in this loop are seen at their new place.
            c->WorldBounds(cmn, cmx);
            mn = glm::min(mn, cmn);
            mx = glm::max(mx, cmx);
            sized = true;
        }
        if (!sized) mn = mx = b->transform->position();
        // Land on the highest top surface below the body that it would pass this step.
        if (move.y < 0) {
            float bottom = mn.y;
            float target = bottom + move.y;
            float landY = -std::numeric_limits<float>::infinity();
            for (Collider* c : Colliders()) {
                if (c->isTrigger || c->transform->IsChildOf(b->transform)) continue;
                Vec3 cmn, cmx;
                c->WorldBounds(cmn, cmx);
                // Strict comparisons: boxes that merely share an edge do not carry each other. The
                // extent is taken before this step's sideways move.
                bool overlapsXZ = mx.x > cmn.x && mn.x < cmx.x && mx.z > cmn.z && mn.z < cmx.z;
                if (!overlapsXZ) continue;
                // The small tolerance keeps a surface the body already touches from being missed
                // through rounding.
                if (cmx.y <= bottom + 1e-4f && cmx.y >= target) landY = std::max(landY, cmx.y);
            }
            if (landY > -std::numeric_limits<float>::infinity()) {
                move.y = landY - bottom;
                // Landing stops sideways speed too, though this step's sideways move is still
                // applied below.
                b->velocity = Vec3(0);
                b->resting_ = true;
            }
        }
        b->transform->SetPosition(b->transform->position() + move);
        // Adds up metres moved down; the landing step and upward moves add nothing.
        b->fallen_ += b->resting_ ? 0 : std::max(0.0f, -move.y);
        if (b->fallen_ > kMaxFall) {
            // Nothing below it: a content fault. Stop it rather than fall for ever.
            Log::Error("Rigidbody on '%s' fell %.0f m without landing on a collider; stopped there",
                       b->transform->GetPath().c_str(), kMaxFall);
            b->velocity = Vec3(0);
            b->resting_ = true;
        }
    }
}

}  // namespace eng
