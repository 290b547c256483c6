#pragma once
// UiMeshBuilder: how graphics add their quads to the frame's UiDrawList. A graphic works in
// its own local units; the builder maps them to screen pixels, applies the group alpha and
// the clip rectangle, drops quads that the clip hides entirely, and batches consecutive
// quads that share a texture and a clip into one draw command.
#include <memory>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "engine/render/UiDrawList.h"

namespace eng {

struct UiClip {
    bool enabled = false;
    Rect rect;  // screen pixels
    UiClip Intersect(const Rect& r) const;
    bool Contains(Vec2 p) const { return !enabled || rect.Contains(p); }
};

class UiMeshBuilder {
public:
    explicit UiMeshBuilder(UiDrawList& list) : list_(list) {}

    // Starts a graphic: its local-to-screen matrix, the alpha of its groups and its clip.
    void Begin(const Mat4& localToScreen, float alpha, const UiClip& clip);
    void SetTexture(const std::shared_ptr<Texture>& texture);  // null: plain white
    void SetRenderTexture(const std::shared_ptr<RenderTexture>& texture);

    // A quad from local lo to hi; uvLo is the texture point at lo (u, v with v = 0 on the
    // top row), uvHi the one at hi.
    void Quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color c);
    // The same with the screen position rounded to whole pixels (glyphs stay crisp).
    void PixelQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color c);

    UiDrawList& list() { return list_; }

private:
    void Emit(const Vec2 p[4], const Vec2 uv[4], Color c);
    UiDrawList& list_;
    Mat4 m_{1};
    bool axisAligned_ = true;
    float alpha_ = 1;
    UiClip clip_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<RenderTexture> renderTexture_;
};

}  // namespace eng
