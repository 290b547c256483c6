/*
 * Rasterises models on the CPU and turns the result into an icon. RenderFramed flattens the items
 * into world-space triangles, places a perspective camera outside their bounds and fits the
 * projected outline to the frame. Raster then draws the opaque triangles, followed by the
 * transparent ones from back to front, and Shade lights each covered pixel. The camera, scale and
 * lights of a Raster must be set before the first Draw, and Result is read after the last. The
 * enlarged picture is averaged down and, if asked, laid over a background.
 */
#include "tools/icons/SoftRenderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/asset/Resources.h"
#include "engine/render/Texture.h"

namespace tools {

using eng::Color;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

namespace {

// The sRGB curve and, below, its inverse: a stored 0.5 is about 0.21 in linear light. Lights are
// summed in linear values, as sums of encoded ones would come out wrong.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToSrgb(float c) {
    // Highlights can add up beyond 1; they saturate here.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

struct Vert {
    Vec3 world;
    Vec3 normal;
    Vec2 uv;
};

// The material pointer refers into the item's model, which must outlive the triangle. The texture
// is held by shared ownership.
struct WorldTri {
    Vert v[3];
    const eng::ModelMaterial* material;
    std::shared_ptr<eng::Texture> texture;
};

// Bilinear lookup. A texture without enough pixels yields white, which leaves the material's base
// colour unchanged when multiplied.
Vec4 Sample(const eng::Texture& t, Vec2 uv) {
    if (t.width <= 0 || t.height <= 0 || t.pixels.size() < size_t(t.width) * size_t(t.height) * 4) return Vec4(1);
    float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
    // v = 0 is the bottom row of the image; pixels are stored from the top.
    float x = u * float(t.width) - 0.5f, y = (1 - v) * float(t.height) - 0.5f;
    // The half-texel shift puts texel centres on whole numbers. With width 4, u = 0 gives x =
    // -0.5, an even blend of columns -1 and 0.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto at = [&](int xi, int yi) {
        // Columns wrap, so -1 becomes 3 at width 4; adding the width is needed because % keeps the
        // negative sign. Rows clamp instead, so the top edge doesn't bleed into the bottom.
        xi = ((xi % t.width) + t.width) % t.width;
        yi = std::clamp(yi, 0, t.height - 1);
        const uint8_t* p = &t.pixels[(size_t(yi) * size_t(t.width) + size_t(xi)) * 4];
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx), glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}

// The colour carries the intensity as well, so channels may exceed 1.
struct Light {
    Vec3 toLight;
    Vec3 color;
};

// A square colour and depth buffer with the camera that fills it. Colours are stored sRGB-encoded
// and premultiplied; depths are distances along fwd, starting so far out that the first surface at
// a pixel passes.
class Raster {
public:
    Raster(int n) : n_(n), color_(size_t(n) * size_t(n), Vec4(0)), depth_(size_t(n) * size_t(n), 1e30f) {}

    Vec3 cam, right, up, fwd;
    float scale = 1, cx = 0, cy = 0;
    std::vector<Light> lights;
    Vec3 skyAmbient{0.2f}, groundAmbient{0.08f};

    // Screen y grows downwards, hence the minus. Nothing is clipped against a near plane, so each
    // point must lie in front of the camera; RenderFramed ensures this by its choice of distance.
    Vec3 Project(const Vec3& w) const {
        Vec3 d = w - cam;
        float z = glm::dot(d, fwd);
        float sx = glm::dot(d, right) / z, sy = glm::dot(d, up) / z;
        return {float(n_) * 0.5f + (sx - cx) * scale, float(n_) * 0.5f - (sy - cy) * scale, z};
    }

    void Draw(const WorldTri& t, bool blend) {
        const eng::ModelMaterial& m = *t.material;
        Vec3 faceN = glm::cross(t.v[1].world - t.v[0].world, t.v[2].world - t.v[0].world);
        // Counter-clockwise corners, seen from the camera, make a front face. A double-sided back
        // face is kept, with its normals flipped towards the viewer for lighting.
        bool facing = glm::dot(faceN, cam - t.v[0].world) > 0;
        if (!facing && !m.doubleSided) return;
        float flip = facing ? 1.0f : -1.0f;
        Vec3 p[3];
        for (int i = 0; i < 3; ++i) p[i] = Project(t.v[i].world);
        // Twice the signed area. Its sign depends on the winding, but the weights below divide by
        // it and come out positive inside either way. Edge-on triangles are dropped before that
        // division.
        float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
        if (std::fabs(area) < 1e-9f) return;
        // Clipping the box to the picture keeps the buffer index in range; a triangle wholly
        // outside gets an empty loop.
        int x0 = std::max(0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        int x1 = std::min(n_ - 1, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        int y0 = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        int y1 = std::min(n_ - 1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        float inv[3] = {1 / p[0].z, 1 / p[1].z, 1 / p[2].z};
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                float w0 = ((p[1].x - px) * (p[2].y - py) - (p[1].y - py) * (p[2].x - px)) / area;
                float w1 = ((p[2].x - px) * (p[0].y - py) - (p[2].y - py) * (p[0].x - px)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Perspective-correct weights.
                float q0 = w0 * inv[0], q1 = w1 * inv[1], q2 = w2 * inv[2];
                float qs = q0 + q1 + q2;
                // 1/z, not z, varies evenly across the screen. Halfway between corners at depths 2
                // and 4 it is 0.375, giving 2.67 rather than 3; the same weights stop textures
                // from sliding.
                float z = 1 / qs;
                size_t at = size_t(y) * size_t(n_) + size_t(x);
                if (z >= depth_[at]) continue;
                q0 /= qs;
                q1 /= qs;
                q2 /= qs;
                Vec3 nrm = glm::normalize(t.v[0].normal * q0 + t.v[1].normal * q1 + t.v[2].normal * q2) * flip;
                Vec2 uv = t.v[0].uv * q0 + t.v[1].uv * q1 + t.v[2].uv * q2;
                Vec3 wp = t.v[0].world * q0 + t.v[1].world * q1 + t.v[2].world * q2;
                Vec4 c = Shade(m, t.texture.get(), nrm, uv, wp);
                if (!blend) {
                    if (c.a < 0.5f) continue;  // cut-out texels (leaves, chain links) leave holes
                    // Blended triangles test depth but don't write it, so they never hide one
                    // another and depend on being drawn from far to near.
                    depth_[at] = z;
                    color_[at] = Vec4(Vec3(c), 1);
                } else {
                    Vec4& d = color_[at];
                    // Source-over on premultiplied colour: the pixel beneath keeps the share 1 -
                    // c.a, in alpha as in colour.
                    d = Vec4(Vec3(c) * c.a, c.a) + d * (1 - c.a);
                }
            }
        }
    }

    // Computes one pixel's colour: ambient, lights with highlights, reflected surroundings and
    // emission are added in linear light, then encoded. Alpha comes only from base colour and
    // texture.
    Vec4 Shade(const eng::ModelMaterial& m, const eng::Texture* tex, Vec3 n, Vec2 uv, Vec3 wp) const {
        Vec4 base(m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a);
        if (tex) base *= Sample(*tex, uv);
        Vec3 albedo(ToLinear(base.r), ToLinear(base.g), ToLinear(base.b));
        Vec3 view = glm::normalize(cam - wp);
        float rough = std::clamp(m.roughness, 0.05f, 1.0f);
        // Runs from 4 for a fully rough surface to about 148 at the lowest roughness, 0.05.
        float shininess = 4 + (1 - rough) * (1 - rough) * 160;
        float shineAmount = 0.03f + (1 - rough) * 0.35f;
        // Metals tint their reflections with their own colour and keep only a tenth of the diffuse
        // part.
        Vec3 shineColor = glm::mix(Vec3(shineAmount), albedo, m.metallic);
        Vec3 diffuseColor = albedo * (1 - m.metallic * 0.9f);
        // Maps the normal's world height from -1..1 to 0..1, so undersides get the ground ambient
        // and tops the sky's.
        float hemi = 0.5f + 0.5f * n.y;
        Vec3 out = diffuseColor * glm::mix(groundAmbient, skyAmbient, hemi);
        for (auto& l : lights) {
            float nl = glm::dot(n, l.toLight);
            // A light behind the surface must add no highlight either.
            if (nl <= 0) continue;
            Vec3 h = glm::normalize(l.toLight + view);
            // The last factor brightens narrow highlights as they shrink: 0.375 at shininess 4,
            // about 4.9 at 148.
            float entry = std::pow(std::max(0.0f, glm::dot(n, h)), shininess) * (shininess + 8) / 32;
            out += l.color * nl * (diffuseColor + shineColor * entry);
        }
        // A soft studio around the model: metals and glossy paint reflect a bright top and a
        // dark floor, which is what makes chrome read as chrome at icon size.
        Vec3 refl = glm::reflect(-view, n);
        Vec3 env = glm::mix(Vec3(0.05f, 0.05f, 0.055f), Vec3(0.95f, 0.97f, 1.0f), std::clamp(refl.y * 0.6f + 0.5f, 0.0f, 1.0f));
        out += env * shineColor * (0.2f + 0.8f * (1 - rough));
        out += Vec3(ToLinear(m.emissive.r), ToLinear(m.emissive.g), ToLinear(m.emissive.b));
        return Vec4(ToSrgb(out.r), ToSrgb(out.g), ToSrgb(out.b), std::clamp(base.a, 0.0f, 1.0f));
    }

    Image Result() const {
        Image img;
        img.Resize(n_, n_);
        for (size_t i = 0; i < color_.size(); ++i) {
            Vec4 c = color_[i];
            // Image holds straight alpha, so the premultiplication is undone; untouched pixels
            // have alpha 0 and can't be divided.
            Vec3 rgb = c.a > 0 ? Vec3(c) / c.a : Vec3(0);
            for (int k = 0; k < 3; ++k) img.rgba[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(rgb[k], 0.0f, 1.0f) * 255));
            img.rgba[i * 4 + 3] = uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
        }
        return img;
    }

private:
    int n_;
    std::vector<Vec4> color_;  // premultiplied
    std::vector<float> depth_;
};

}  // namespace

std::shared_ptr<eng::Texture> ToolTexture(const std::string& path) {
    if (path.empty()) return nullptr;
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<eng::Texture>> cache;
    // Held during the load too, so threads asking for the same path load it once. Whatever Load
    // returns is cached until the program ends.
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    return cache[path] = eng::Resources::Load<eng::Texture>(path);
}

Image Downsample(const Image& src, int f) {
    Image out;
    if (f <= 1) return src;
    // Rows and columns beyond a multiple of f are dropped: 10 pixels at factor 3 give 3.
    // RenderFramed passes exact multiples.
    out.Resize(src.width / f, src.height / f);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < f; ++sy)
                for (int sx = 0; sx < f; ++sx) {
                    const uint8_t* p = &src.rgba[(size_t(y * f + sy) * size_t(src.width) + size_t(x * f + sx)) * 4];
                    float a = p[3] / 255.0f;
                    // Weighting by alpha keeps clear pixels from darkening edges. One opaque red
                    // and three clear pixels at factor 2 give full red with alpha 64, not a dark
                    // red.
                    for (int k = 0; k < 3; ++k) acc[k] += p[k] / 255.0f * a;
                    acc[3] += a;
                }
            float n = float(f * f);
            float a = acc[3] / n;
            uint8_t* q = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            for (int k = 0; k < 3; ++k) q[k] = uint8_t(std::lround(a > 0 ? std::clamp(acc[k] / n / a, 0.0f, 1.0f) * 255 : 0));
            q[3] = uint8_t(std::lround(a * 255));
        }
    return out;
}

Image RenderFramed(const std::vector<DrawItem>& items, const IconView& view) {
    std::vector<WorldTri> opaque, transparent;
    Vec3 lo(1e30f), hi(-1e30f);
    for (auto& item : items) {
        if (!item.model) continue;
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling; the
        // matrix must be invertible.
        eng::Mat3 normalMat = glm::transpose(glm::inverse(eng::Mat3(item.world)));
        for (auto& part : item.model->parts) {
            if (!item.onlyPart.empty() && part.name != item.onlyPart) continue;
            for (auto& sm : part.submeshes) {
                if (sm.materialIndex >= item.model->materials.size()) continue;
                const eng::ModelMaterial* mat = &item.model->materials[sm.materialIndex];
                auto tex = ToolTexture(mat->texture);
                // Stops at the end of the submesh or of the index list, whichever comes first, and
                // ignores an incomplete last triple.
                for (uint32_t i = sm.indexStart; i + 2 < sm.indexStart + sm.indexCount && i + 2 < part.indices.size(); i += 3) {
                    WorldTri t;
                    t.material = mat;
                    if (tex) tex->EnsurePixels();  // a texture already uploaded dropped its pixels
                    t.texture = tex;
                    for (int k = 0; k < 3; ++k) {
                        const eng::ModelVertex& v = part.vertices[part.indices[i + uint32_t(k)]];
                        t.v[k].world = Vec3(item.world * Vec4(part.pivot + v.position, 1));
                        Vec3 n = normalMat * v.normal;
                        float len = glm::length(n);
                        // A zero normal can't be normalised; straight up stands in for it.
                        t.v[k].normal = len > 0 ? n / len : Vec3(0, 1, 0);
                        t.v[k].uv = v.uv;
                        lo = glm::min(lo, t.v[k].world);
                        hi = glm::max(hi, t.v[k].world);
                    }
                    (mat->transparent ? transparent : opaque).push_back(std::move(t));
                }
            }
        }
    }
    int n = view.size * std::max(1, view.supersample);
    Raster r(n);
    if (opaque.empty() && transparent.empty()) {
        Image empty;
        empty.Resize(view.size, view.size);
        return empty;
    }
    Vec3 centre = (lo + hi) * 0.5f;
    float radius = std::max(glm::length(hi - lo) * 0.5f, 1e-4f);
    float yaw = view.yawDegrees * eng::math::DEG2RAD, pitch = view.pitchDegrees * eng::math::DEG2RAD;
    Vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
    // Far enough for the bounding sphere to fit the field of view, plus 5%. At 24 degrees that is
    // about 5 radii, which also keeps every vertex in front of the camera.
    float dist = radius / std::sin(view.fovDegrees * 0.5f * eng::math::DEG2RAD) * 1.05f;
    r.cam = centre + dir * dist;
    r.fwd = glm::normalize(centre - r.cam);
    r.right = glm::normalize(glm::cross(Vec3(0, 1, 0), r.fwd));
    r.up = glm::cross(r.fwd, r.right);
    if (view.rollDegrees != 0) {
        float roll = view.rollDegrees * eng::math::DEG2RAD;
        Vec3 right = r.right * std::cos(roll) + r.up * std::sin(roll);
        r.up = r.up * std::cos(roll) - r.right * std::sin(roll);
        r.right = right;
    }

    // Fit the projected outline into the frame.
    float sx0 = 1e30f, sx1 = -1e30f, sy0 = 1e30f, sy1 = -1e30f;
    // Repeats Project's division without centre and scale, which are derived from these bounds.
    auto fit = [&](const std::vector<WorldTri>& list) {
        for (auto& t : list)
            for (auto& v : t.v) {
                Vec3 d = v.world - r.cam;
                float z = glm::dot(d, r.fwd);
                float sx = glm::dot(d, r.right) / z, sy = glm::dot(d, r.up) / z;
                sx0 = std::min(sx0, sx);
                sx1 = std::max(sx1, sx);
                sy0 = std::min(sy0, sy);
                sy1 = std::max(sy1, sy);
            }
    };
    fit(opaque);
    fit(transparent);
    float extent = std::max({sx1 - sx0, sy1 - sy0, 1e-6f});
    // The longer side fills the frame within its margins: 768 samples, margin 0.08 and extent 0.4
    // give 1612.8. The shorter side is centred by cx or cy.
    r.scale = float(n) * (1 - 2 * view.margin) / extent;
    r.cx = (sx0 + sx1) * 0.5f;
    r.cy = (sy0 + sy1) * 0.5f;

    // Three-point light in camera terms: warm key high on the left, cool fill on the right,
    // a rim from behind that cuts the silhouette out of the background.
    r.lights = {{glm::normalize(-r.right * 0.7f + r.up * 0.9f - r.fwd * 0.6f), Vec3(1.25f, 1.18f, 1.05f)},
                {glm::normalize(r.right * 0.9f + r.up * 0.1f - r.fwd * 0.5f), Vec3(0.35f, 0.40f, 0.48f)},
                {glm::normalize(r.up * 0.6f + r.fwd * 1.0f - r.right * 0.2f), Vec3(0.9f, 0.9f, 0.95f)}};

    // Opaque surfaces go first so that their depths can hide transparent ones behind them.
    for (auto& t : opaque) r.Draw(t, false);
    // Farthest first, judged by the triangle's centre along the view direction.
    std::sort(transparent.begin(), transparent.end(), [&](const WorldTri& a, const WorldTri& b) {
        auto depth = [&](const WorldTri& t) {
            return glm::dot((t.v[0].world + t.v[1].world + t.v[2].world) / 3.0f - r.cam, r.fwd);
        };
        return depth(a) > depth(b);
    });
    for (auto& t : transparent) r.Draw(t, true);
    Image big = r.Result();
    Image out = Downsample(big, std::max(1, view.supersample));
    // Any background alpha above zero counts as solid, and the finished picture is then fully
    // opaque.
    if (view.background.a > 0) {
        for (size_t i = 0; i < out.rgba.size(); i += 4) {
            float a = out.rgba[i + 3] / 255.0f;
            float bg[3] = {view.background.r, view.background.g, view.background.b};
            for (int k = 0; k < 3; ++k)
                out.rgba[i + size_t(k)] = uint8_t(std::lround((out.rgba[i + size_t(k)] / 255.0f * a + bg[k] * (1 - a)) * 255));
            out.rgba[i + 3] = 255;
        }
    }
    return out;
}

// Rows are tightly packed, four bytes per pixel, so rgba must hold width * height * 4 bytes. False
// means the file wasn't written.
bool WritePng(const std::string& file, const Image& image) {
    return stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace tools
