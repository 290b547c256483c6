#pragma once
// What the renderer needs of a set of particles: camera-facing quads drawn with the blended
// objects, far to near. The effects (engine/fx) implement it; the renderer draws every set
// that is shown, so it knows nothing of how particles live.
#include <vector>

#include "engine/math/Math.h"

namespace eng {

class Texture;

struct ParticleVertex {
    Vec3 position;  // world
    Vec2 uv;
    Vec4 color;     // sRGB, straight alpha
};

class ParticleDraw {
public:
    // Four vertices per particle (two triangles: 0 1 2, 0 2 3), facing along -viewForward,
    // ordered far to near from `eye`. Answers the number of particles written.
    virtual int BuildBillboards(Vec3 eye, Vec3 viewRight, Vec3 viewUp, std::vector<ParticleVertex>& out) const = 0;
    // World box around the living particles (sizes included); false with none.
    virtual bool WorldBounds(Vec3& min, Vec3& max) const = 0;
    virtual int DrawLayer() const = 0;          // 0..31, against the cameras' culling masks
    virtual bool DrawAdditive() const = 0;      // else alpha-blended
    virtual Texture* DrawTexture() const = 0;   // null: a soft round spot

    // Every set shown, in the order it was shown.
    static const std::vector<ParticleDraw*>& Shown();

protected:
    ParticleDraw() = default;
    ParticleDraw(const ParticleDraw&) = default;
    ParticleDraw& operator=(const ParticleDraw&) = default;
    ~ParticleDraw();  // hides it
    void Show();
    void Hide();
};

}  // namespace eng
