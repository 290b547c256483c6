#pragma once
// Colliders, ray casts and falling bodies.
//
// Physics::Raycast tests box and sphere colliders of active, enabled objects whose layer is
// in the mask and answers the nearest hit. A Rigidbody falls under gravity with its rotation
// frozen and comes to rest on the colliders below it; it is stepped once per frame before Update.
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace eng {

class Collider : public Component {
public:
    Vec3 center{0};  // local offset
    bool isTrigger = false;
    // Call after changing center or size in code (moves of the transform are seen by themselves).
    void BoundsChanged();

    // World-space axis-aligned bounds (cached on the transform's version).
    void WorldBounds(Vec3& min, Vec3& max) const;
    Vec3 WorldCenter() const;
    // Distance along the ray to the first hit, or < 0.
    virtual float Intersect(const Ray& ray, Vec3& normal) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void LocalBounds(Vec3& min, Vec3& max) const = 0;
    mutable uint64_t cachedVersion_ = 0;
    mutable Vec3 cachedMin_{0}, cachedMax_{0};
    mutable Mat4 cachedInv_{1};
    mutable Mat4 cachedWorld_{1};
    void Refresh() const;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};
    float Intersect(const Ray& ray, Vec3& normal) const override;

protected:
    void LocalBounds(Vec3& min, Vec3& max) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    float Intersect(const Ray& ray, Vec3& normal) const override;

protected:
    void LocalBounds(Vec3& min, Vec3& max) const override;
};

// Lands on the highest collider top below its extent (its own and its children's solid
// colliders), however far it moves in one step; a body that falls kMaxFall metres without
// landing is stopped with a content error.
class Rigidbody : public Component {
public:
    static constexpr float kMaxFall = 200;  // metres
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = true;  // always frozen; kept for scene files
    Vec3 velocity{0};
    bool IsSleeping() const { return resting_; }
    void WakeUp() {
        resting_ = false;
        fallen_ = 0;
    }
    // Moves every awake body by one step (called by the engine each frame).
    static void StepAll(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool resting_ = false;
    float fallen_ = 0;  // metres since enabled or woken
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int DefaultRaycastLayers = ~0;
    static inline Vec3 gravity{0, -9.81f, 0};
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e9f, int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e9f, int layerMask = DefaultRaycastLayers);
    static const std::vector<Collider*>& AllColliders();
};

}  // namespace eng
