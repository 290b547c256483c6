/*
 * Converts quads from a graphic's local units into screen vertices and appends them to the draw
 * list. Begin sets the matrix, alpha and clip for the quads that follow, and a texture stays set
 * until the next texture call. Quad and PixelQuad compute the corners, and Emit discards, batches
 * and stores them.
 */
#include "engine/ui/UiMesh.h"

#include <cmath>

namespace eng {

UiClip UiClip::Intersect(const Rect& r) const {
    UiClip c;
    c.enabled = true;
    if (!enabled) {
        c.rect = r;
        return c;
    }
    Vec2 lo = glm::max(rect.min(), r.min()), hi = glm::min(rect.max(), r.max());
    // Rectangles that do not meet give lo above hi: x ranges 0..10 and 20..30 give 20 and 10. The
    // max turns that into an empty range 20..20 instead of an inverted one.
    c.rect = Rect::MinMax(lo, glm::max(lo, hi));
    return c;
}

void UiMeshBuilder::Begin(const Mat4& m, float alpha, const UiClip& clip) {
    m_ = m;
    // With both cross terms near zero, x on screen depends only on local x, and y only on y. A
    // quarter turn fails this test too.
    axisAligned_ = std::fabs(m[0][1]) < 1e-5f && std::fabs(m[1][0]) < 1e-5f;
    alpha_ = alpha;
    clip_ = clip;
}

void UiMeshBuilder::SetTexture(const std::shared_ptr<Texture>& texture) {
    // Texture and render texture exclude each other, so setting one clears the other.
    texture_ = texture;
    renderTexture_.reset();
}

void UiMeshBuilder::SetRenderTexture(const std::shared_ptr<RenderTexture>& texture) {
    renderTexture_ = texture;
    texture_.reset();
}

void UiMeshBuilder::Quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color c) {
    Vec2 p[4] = {Vec2(m_ * Vec4(lo.x, lo.y, 0, 1)), Vec2(m_ * Vec4(lo.x, hi.y, 0, 1)), Vec2(m_ * Vec4(hi.x, hi.y, 0, 1)),
                 Vec2(m_ * Vec4(hi.x, lo.y, 0, 1))};
    Vec2 uv[4] = {uvLo, Vec2(uvLo.x, uvHi.y), uvHi, Vec2(uvHi.x, uvLo.y)};
    Emit(p, uv, c);
}

void UiMeshBuilder::PixelQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color c) {
    if (!axisAligned_) {
        Quad(lo, hi, uvLo, uvHi, c);
        return;
    }
    Vec2 a(m_ * Vec4(lo.x, lo.y, 0, 1)), b(m_ * Vec4(hi.x, hi.y, 0, 1));
    // The size is rounded apart from the position, so a glyph keeps its width wherever it stands.
    // Edges 10.4 and 15.8 give 10..15; moved to 10.6 and 16.0 they give 11..16, again 5 wide.
    // Rounding each edge alone would give 6, then 5.
    Vec2 size(std::round(b.x - a.x), std::round(b.y - a.y));
    a = Vec2(std::round(a.x), std::round(a.y));
    b = a + size;
    Vec2 p[4] = {a, Vec2(a.x, b.y), b, Vec2(b.x, a.y)};
    Vec2 uv[4] = {uvLo, Vec2(uvLo.x, uvHi.y), uvHi, Vec2(uvHi.x, uvLo.y)};
    Emit(p, uv, c);
}

void UiMeshBuilder::Emit(const Vec2 p[4], const Vec2 uv[4], Color c) {
    c.a *= alpha_;
    if (c.a <= 0) return;
    if (clip_.enabled) {
        // The box around all four corners also covers rotated or mirrored quads. One that merely
        // touches the clip's edge counts as outside.
        Vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
        Vec2 hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
        const Rect& r = clip_.rect;
        if (hi.x <= r.xMin() || hi.y <= r.yMin() || lo.x >= r.xMax() || lo.y >= r.yMax()) return;
    }
    IVec2 clipMin(0), clipMax(-1);
    if (clip_.enabled) {
        // Rounded outwards, so 10.3..20.2 becomes 10..21 and partly covered pixels stay inside.
        clipMin = IVec2(static_cast<int>(std::floor(clip_.rect.xMin())), static_cast<int>(std::floor(clip_.rect.yMin())));
        clipMax = IVec2(static_cast<int>(std::ceil(clip_.rect.xMax())), static_cast<int>(std::ceil(clip_.rect.yMax())));
    }
    auto& cmds = list_.cmds;
    // Only the last command can be extended, since drawing order must hold: textures A, B, A make
    // three commands.
    if (cmds.empty() || cmds.back().texture != texture_ || cmds.back().renderTexture != renderTexture_ ||
        cmds.back().clipMin != clipMin || cmds.back().clipMax != clipMax) {
        UiDrawCmd cmd;
        cmd.texture = texture_;
        cmd.renderTexture = renderTexture_;
        cmd.clipMin = clipMin;
        cmd.clipMax = clipMax;
        cmd.firstIndex = static_cast<uint32_t>(list_.indices.size());
        cmds.push_back(std::move(cmd));
    }
    auto base = static_cast<uint32_t>(list_.vertices.size());
    for (int i = 0; i < 4; i++) list_.vertices.push_back(UiVertex{p[i], uv[i], c});
    // Corners run bottom left, top left, top right, bottom right; the two triangles share the
    // diagonal from 0 to 2.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
    cmds.back().indexCount += 6;
}

}  // namespace eng
