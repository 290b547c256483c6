/*
 * Bakes the light of a static scene into a lightmap atlas and a grid of light probes, by tracing
 * rays with Embree. Bake runs the stages in order: meshes go into the ray tracer, triangles claim
 * atlas texels, each claimed texel gets direct and occluded ambient light, and repeated passes
 * then gather what surrounding surfaces send back. The irradiance array E links the stages: a pass
 * reads the E of the pass before, and the probes read the finished one, so they come last. Work is
 * spread over threads by rows; each row writes only its own elements, and random numbers are
 * seeded from element indices, so thread timing does not change the result.
 */
#include "tools/lightbake/Baker.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace lightbake {

// [1] helpers   [2] the traced scene   [3] texels   [4] direct light   [5] bounces
// [6] filtering   [7] probes   [8] Bake
namespace {

// ============================================================ [1] helpers
constexpr float PI = 3.14159265f;

// A small counter-based generator: the same texel gets the same rays on every run.
struct Rng {
    uint64_t s;
    // The added constant keeps seed 0, the first texel, from giving state 0, which the shifts and
    // multiplications in Next would never leave.
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // The top 24 bits divided by 2^24 fit a float exactly, so the result lies in [0, 1) and never
    // rounds up to 1.
    float Next() {
        s ^= s >> 33;
        s *= 0xff51afd7ed558ccdull;
        s ^= s >> 33;
        s *= 0xc4ceb9fe1a85ec53ull;
        s ^= s >> 33;
        return static_cast<float>(s >> 40) / 16777216.0f;
    }
};

// Completes the unit vector n to an orthonormal frame. The helper axis switches to x when n is
// nearly vertical, because its cross product with y would shrink towards zero and could not be
// normalised.
void Basis(Vec3 n, Vec3& t, Vec3& b) {
    Vec3 up = std::abs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    t = glm::normalize(glm::cross(up, n));
    b = glm::cross(n, t);
}

// Cosine-weighted, stratified over a grid of cells.
Vec3 CosineDir(Vec3 n, Vec3 t, Vec3 b, int i, int count, Rng& rng) {
    // Only a full square of cells is stratified: count 10 gives side 3, so samples 0 to 8 take one
    // cell each and sample 9 is drawn freely over the whole range.
    int side = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(count))));
    float u1 = (static_cast<float>(i % side) + rng.Next()) / static_cast<float>(side);
    float u2 = (static_cast<float>((i / side) % side) + rng.Next()) / static_cast<float>(side);
    if (i >= side * side) u1 = rng.Next(), u2 = rng.Next();
    float r = std::sqrt(u1), phi = 2 * PI * u2;
    // A disc point at radius sqrt(u1), lifted onto the hemisphere, has a density proportional to
    // the cosine. Callers therefore take a plain mean of what the rays bring, with no cosine
    // factor of their own.
    return glm::normalize(t * (r * std::cos(phi)) + b * (r * std::sin(phi)) + n * std::sqrt(std::max(0.0f, 1 - u1)));
}

// Runs fn once for each row, in no fixed order and from several threads at once, so fn may write
// only what belongs to its row.
void ParallelRows(int rows, int threads, const std::function<void(int)>& fn) {
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int k = 0; k < std::max(1, threads); k++)
        pool.emplace_back([&] {
            // Taking rows from a shared counter balances the load: a thread that drew cheap, empty
            // rows simply comes back for more.
            for (int y; (y = next.fetch_add(1)) < rows;) fn(y);
        });
    // The threads use next and fn by reference, so they must all end before this function returns.
    for (auto& th : pool) th.join();
}

// Expects a unit direction. Both branches meet at the horizon colour when y is 0, and reach the
// full sky or ground colour straight up or down.
Vec3 Sky(const BakeSettings& s, Vec3 d) {
    float y = d.y;
    return y > 0 ? glm::mix(s.horizon, s.sky, std::pow(y, 0.6f)) : glm::mix(s.horizon, s.ground, std::pow(-y, 0.4f));
}

// Tints the ambient by facing: 1.0 for a normal pointing up, 0.9 for a wall, 0.8 for a ceiling.
float Hemi(Vec3 n) { return 0.8f + 0.2f * (n.y * 0.5f + 0.5f); }

// ============================================================ [2] the traced scene
struct Traced {
    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
    // Embree's geometry id to the index in BakeScene::meshes. The two drift apart as soon as a
    // mesh without a whole triangle is skipped.
    std::vector<unsigned> meshOfGeom;
    // Positions and indices are copied into buffers owned by Embree, while normals, uvs and
    // materials are still read from the BakeScene, which therefore has to outlive the tracing and
    // stay unchanged.
    Traced(const BakeScene& s, int threads) {
        std::string config = "threads=" + std::to_string(std::max(1, threads));
        device = rtcNewDevice(config.c_str());
        scene = rtcNewScene(device);
        for (size_t m = 0; m < s.meshes.size(); m++) {
            const BakeMesh& mesh = s.meshes[m];
            if (mesh.indices.size() < 3) continue;
            RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
            auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                                  3 * sizeof(float), mesh.position.size()));
            for (size_t i = 0; i < mesh.position.size(); i++)
                v[i * 3] = mesh.position[i].x, v[i * 3 + 1] = mesh.position[i].y, v[i * 3 + 2] = mesh.position[i].z;
            size_t nt = mesh.indices.size() / 3;
            auto* idx = static_cast<unsigned*>(
                rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), nt));
            // Copies whole triangles only; one or two indices left over at the end are dropped,
            // since the buffer has room for nt * 3.
            for (size_t i = 0; i < nt * 3; i++) idx[i] = mesh.indices[i];
            rtcCommitGeometry(g);
            unsigned id = rtcAttachGeometry(scene, g);
            // The scene holds its own reference after the attach, so dropping ours does not free
            // the geometry.
            rtcReleaseGeometry(g);
            if (meshOfGeom.size() <= id) meshOfGeom.resize(id + 1, ~0u);
            meshOfGeom[id] = static_cast<unsigned>(m);
        }
        // Builds the acceleration structure; no ray may be traced before this.
        rtcCommitScene(scene);
    }
    ~Traced() {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }

    // The nearest surface a ray met. u and v are the weights of the triangle's second and third
    // corners, the first has 1 - u - v, and the other fields mean nothing while hit is false.
    struct Hit {
        bool hit = false;
        float t = 0;
        unsigned mesh = 0, tri = 0;
        float u = 0, v = 0;
    };

    // Nearest hit within tfar. With a unit d, the returned t is a distance in scene units, which
    // the occlusion test in Bake relies on.
    Hit Intersect(Vec3 o, Vec3 d, float tfar = 1e30f) const {
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        RTCRayHit rh{};
        rh.ray.org_x = o.x, rh.ray.org_y = o.y, rh.ray.org_z = o.z;
        rh.ray.dir_x = d.x, rh.ray.dir_y = d.y, rh.ray.dir_z = d.z;
        rh.ray.tnear = 0, rh.ray.tfar = tfar, rh.ray.mask = ~0u;
        // Embree leaves this id alone on a miss, so it must be set beforehand for the test after
        // the call to work.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(scene, &ctx, &rh);
        Hit h;
        if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID) return h;
        h.hit = true;
        h.t = rh.ray.tfar;
        h.mesh = meshOfGeom[rh.hit.geomID];
        h.tri = rh.hit.primID;
        h.u = rh.hit.u, h.v = rh.hit.v;
        return h;
    }

    // Cheaper than Intersect, as tracing may stop at the first thing found in the way; it tells
    // nothing about what that was.
    bool Occluded(Vec3 o, Vec3 d, float tfar) const {
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        RTCRay r{};
        r.org_x = o.x, r.org_y = o.y, r.org_z = o.z;
        r.dir_x = d.x, r.dir_y = d.y, r.dir_z = d.z;
        r.tnear = 0, r.tfar = tfar, r.mask = ~0u;
        rtcOccluded1(scene, &ctx, &r);
        // Embree reports an occluded ray by setting its tfar to minus infinity.
        return r.tfar < 0;
    }
};

// ============================================================ [3] texels
struct Texel {
    Vec3 p, n;
};

// Barycentric coordinates of c in the triangle a b d (2D).
Vec3 Bary(Vec2 a, Vec2 b, Vec2 d, Vec2 c) {
    // The weights are ratios of signed areas, so either winding works and a negative weight puts c
    // outside. With a (0,0), b (4,0), d (0,4) and c (1,1), den is 16, v and w are 4 / 16 = 0.25,
    // and a gets the remaining 0.5.
    Vec2 v0 = b - a, v1 = d - a, v2 = c - a;
    float den = v0.x * v1.y - v1.x * v0.y;
    if (std::abs(den) < 1e-12f) return Vec3(-1);
    float v = (v2.x * v1.y - v1.x * v2.y) / den;
    float w = (v0.x * v2.y - v2.x * v0.y) / den;
    return Vec3(1 - v - w, v, w);
}

// The clamp keeps the result between the ends; a segment of no length gives a instead of dividing
// by zero.
Vec2 ClosestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 ab = b - a;
    float len = glm::dot(ab, ab);
    float t = len > 0 ? std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// The texels each lightmapped triangle owns: those whose centre it covers, then those it only
// touches (thin triangles, chart borders), sampled at the nearest point of the triangle.
void Rasterize(const BakeScene& s, int W, int H, std::vector<Texel>& texels, std::vector<uint8_t>& owned) {
    texels.assign(static_cast<size_t>(W) * H, Texel{});
    owned.assign(static_cast<size_t>(W) * H, 0);
    // The first pass must finish for all meshes before the second begins, or a triangle that
    // merely touches a texel could take it from one that covers its centre.
    for (int pass = 0; pass < 2; pass++)
        for (const BakeMesh& m : s.meshes) {
            // A mesh without one uv per vertex gets no texels, but it still blocks and reflects
            // light in the traced scene.
            if (m.uv.size() != m.position.size()) continue;
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
                Vec2 a = m.uv[i0] * Vec2(W, H), b = m.uv[i1] * Vec2(W, H), d = m.uv[i2] * Vec2(W, H);
                // The box is widened by one texel on each side for the second pass, which also
                // takes texels whose centre lies outside the triangle, and is clipped to the
                // atlas.
                int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, d.x}))) - 1);
                int x1 = std::min(W - 1, static_cast<int>(std::floor(std::max({a.x, b.x, d.x}))) + 1);
                int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, d.y}))) - 1);
                int y1 = std::min(H - 1, static_cast<int>(std::floor(std::max({a.y, b.y, d.y}))) + 1);
                for (int y = y0; y <= y1; y++)
                    for (int x = x0; x <= x1; x++) {
                        size_t k = static_cast<size_t>(y) * W + x;
                        // The first claim stands: where triangles share an edge or overlap in the
                        // atlas, the earlier one in mesh and index order keeps the texel.
                        if (owned[k]) continue;
                        Vec2 c(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                        Vec3 w = Bary(a, b, d, c);
                        if (w.x < -1.5f) continue;
                        // The small tolerance keeps a centre lying exactly on a shared edge from
                        // being refused by both triangles through rounding.
                        bool inside = w.x >= -1e-4f && w.y >= -1e-4f && w.z >= -1e-4f;
                        if (pass == 0 && !inside) continue;
                        if (pass == 1) {
                            Vec2 q = c;
                            if (!inside) {
                                Vec2 best = ClosestOnSegment(a, b, c);
                                for (Vec2 e : {ClosestOnSegment(b, d, c), ClosestOnSegment(d, a, c)})
                                    if (glm::length(e - c) < glm::length(best - c)) best = e;
                                // Half a texel's diagonal is about 0.707, so 0.75 accepts any
                                // texel whose square the triangle reaches, and hardly more.
                                if (glm::length(best - c) > 0.75f) continue;
                                q = best;
                            }
                            // The nearest point lies on an edge, where rounding can make a weight
                            // slightly negative; clamping and rescaling to a sum of 1 keeps the
                            // sample on the triangle.
                            w = glm::clamp(Bary(a, b, d, q), Vec3(0), Vec3(1));
                            w /= std::max(w.x + w.y + w.z, 1e-6f);
                        }
                        Texel tx;
                        tx.p = m.position[i0] * w.x + m.position[i1] * w.y + m.position[i2] * w.z;
                        Vec3 n = m.normal[i0] * w.x + m.normal[i1] * w.y + m.normal[i2] * w.z;
                        float nl = glm::length(n);
                        // Opposed corner normals can cancel out; up is then used so that later
                        // steps still get a unit vector.
                        tx.n = nl > 1e-6f ? n / nl : Vec3(0, 1, 0);
                        texels[k] = tx;
                        owned[k] = 1;
                    }
            }
        }
}

// ============================================================ [4] direct light
float Window(float dist, float range) {
    // Fades a lamp smoothly to exactly zero at its range: at half the range the factor is (1 -
    // 0.25)² = 0.5625.
    float x = std::clamp(dist / std::max(range, 1e-3f), 0.0f, 1.0f);
    float w = 1 - x * x;
    return w * w;
}

// toLight is the unit vector from the surface to the lamp, and l.direction must be unit length
// too, as their product is compared with cosines. spotAngle is the full cone in degrees: 60 gives
// full light up to 22.5 degrees off the axis and none from 30 on, with a smooth step between.
float SpotFactor(const BakeLight& l, Vec3 toLight) {
    if (l.type != eng::LightType::Spot) return 1;
    float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * PI / 180.0f;
    float outer = std::cos(half), inner = std::cos(half * 0.75f);
    float c = glm::dot(-toLight, l.direction);
    float t = std::clamp((c - outer) / std::max(inner - outer, 1e-5f), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Radiant scale of a point or spot light: at its reference distance (half its range, 2 m at
// most) it gives what the real-time falloff gives there, and falls as 1 / r² about it.
float PointScale(const BakeLight& l) {
    // A range of 10 gives ref 2 and a scale of 4, so at 2 m the law yields 4 / 4 = 1 before the
    // window; a range of 3 gives ref 1.5 and a scale of 2.25.
    float ref = std::min(l.range * 0.5f, 2.0f);
    return ref * ref;
}

// No nearer than this counts for the 1 / r² law (metres): the lamp is not a point.
constexpr float NEAREST = 0.25f;

struct Direct {
    const BakeScene& scene;
    const Traced& traced;
    int samples;

    // Irradiance from every light at p (normal n), shadowed, each lamp sampled over its sphere.
    Vec3 At(Vec3 p, Vec3 n, Rng& rng, int samplesOverride = 0) const {
        Vec3 sum(0);
        // Shadow rays start a little above the surface, otherwise they could hit the very triangle
        // they leave.
        Vec3 o = p + n * 0.004f;
        for (const BakeLight& l : scene.lights) {
            // A lamp without size casts a hard shadow, for which one ray is enough;
            // samplesOverride matters only for lamps that have a size.
            int count = l.size > 0 ? (samplesOverride ? samplesOverride : samples) : 1;
            Vec3 acc(0);
            if (l.type == eng::LightType::Directional) {
                Vec3 toSun = -glm::normalize(l.direction);
                float ndl0 = glm::dot(n, toSun);
                // A surface turned slightly away from the sun's centre may still see the rim of
                // its disc, so the light is skipped only from about 6 degrees past edge-on.
                if (ndl0 <= -0.1f) continue;
                Vec3 t, b;
                Basis(toSun, t, b);
                for (int i = 0; i < count; i++) {
                    // The square root spreads samples evenly over the disc's area. The disc sits
                    // at distance 1, so for a directional light size is the tangent of its angular
                    // radius, not a length.
                    float r = l.size * std::sqrt(rng.Next()), phi = 2 * PI * rng.Next();
                    Vec3 d = glm::normalize(toSun + t * (r * std::cos(phi)) + b * (r * std::sin(phi)));
                    float ndl = glm::dot(n, d);
                    // Blocked samples add nothing but still count in the division below, and that
                    // fraction is what makes the soft edge of a shadow.
                    if (ndl <= 0 || traced.Occluded(o, d, 1e4f)) continue;
                    acc += l.color * ndl;
                }
            } else {
                Vec3 toCentre = l.position - p;
                float distC = glm::length(toCentre);
                if (distC >= l.range + l.size) continue;
                // At the lamp's very centre there is no direction towards it, so the normal stands
                // in to keep Basis valid.
                Vec3 axis = distC > 1e-5f ? toCentre / distC : n;
                Vec3 t, b;
                Basis(axis, t, b);
                for (int i = 0; i < count; i++) {
                    // A point on the lamp's disc that faces p: the sphere as p sees it.
                    float r = l.size * std::sqrt(rng.Next()), phi = 2 * PI * rng.Next();
                    // A single sample aims at the centre, so a lone ray gives a steady answer
                    // instead of a random spot on the lamp.
                    Vec3 q = count > 1 ? l.position + t * (r * std::cos(phi)) + b * (r * std::sin(phi)) : l.position;
                    Vec3 d = q - o;
                    float dist = glm::length(d);
                    if (dist < 1e-5f) continue;
                    d /= dist;
                    float ndl = glm::dot(n, d);
                    if (ndl <= 0) continue;
                    float e = PointScale(l) / std::max(dist * dist, NEAREST * NEAREST) * Window(dist, l.range) *
                              SpotFactor(l, d) * ndl;
                    // Testing e first saves the ray where the window or cone already gives
                    // nothing. The ray stops just short of the lamp so that a surface at the
                    // sampled point does not shade it.
                    if (e <= 0 || traced.Occluded(o, d, dist - 1e-3f)) continue;
                    acc += l.color * e;
                }
            }
            sum += acc / static_cast<float>(count);
        }
        return sum;
    }
};

}  // namespace

// Treats the lamp as a point and traces nothing, so callers test visibility themselves, as the
// probes in Bake do.
Vec3 DirectUnshadowed(const BakeLight& l, Vec3 p, Vec3 n) {
    if (l.type == eng::LightType::Directional)
        return l.color * std::max(0.0f, glm::dot(n, -glm::normalize(l.direction)));
    Vec3 d = l.position - p;
    float dist = glm::length(d);
    if (dist < 1e-5f) return Vec3(0);
    d /= dist;
    float ndl = std::max(0.0f, glm::dot(n, d));
    return l.color *
           (PointScale(l) / std::max(dist * dist, NEAREST * NEAREST) * Window(dist, l.range) * SpotFactor(l, d) * ndl);
}

namespace {

// ============================================================ [5] bounces
struct Surface {
    const BakeScene& scene;
    const Traced& traced;
    const BakeSettings& settings;

    // A triangle with no material entry, or an index past the list, falls back to a
    // default-constructed BakeMaterial. It is static because a reference is returned, and its
    // initialisation is thread-safe.
    const BakeMaterial& MaterialOf(unsigned mesh, unsigned tri) const {
        static const BakeMaterial grey;
        const BakeMesh& m = scene.meshes[mesh];
        if (tri >= m.materialOfTriangle.size() || m.materialOfTriangle[tri] >= scene.materials.size()) return grey;
        return scene.materials[m.materialOfTriangle[tri]];
    }
    // Blends the corner normals with the hit's weights, so front and back are judged by the mesh's
    // shading normals and not by triangle winding. Needs a Hit whose hit is true.
    Vec3 NormalAt(const Traced::Hit& h) const {
        const BakeMesh& m = scene.meshes[h.mesh];
        const uint32_t* tri = &m.indices[h.tri * 3];
        Vec3 n = m.normal[tri[0]] * (1 - h.u - h.v) + m.normal[tri[1]] * h.u + m.normal[tri[2]] * h.v;
        return glm::length(n) > 1e-6f ? glm::normalize(n) : Vec3(0, 1, 0);
    }
    // The light a hit surface sends back: its albedo times the irradiance there (from the
    // atlas when it has texels there, else its own ambient and direct light), plus its glow.
    Vec3 Leaving(const Traced::Hit& h, Vec3 rayDir, const std::vector<Vec3>& E, int W, int H, const Direct& direct,
                 Rng& rng, bool& backFace) const {
        Vec3 n = NormalAt(h);
        // rayDir runs towards the surface, so a normal pointing the same way means the ray came
        // from behind. Such a hit returns black, and the flag lets the probes count it.
        backFace = glm::dot(n, rayDir) > 0;
        const BakeMaterial& mat = MaterialOf(h.mesh, h.tri);
        if (backFace) return Vec3(0);
        const BakeMesh& m = scene.meshes[h.mesh];
        const uint32_t* tri = &m.indices[h.tri * 3];
        Vec3 e;
        if (m.uv.size() == m.position.size()) {
            Vec2 uv = m.uv[tri[0]] * (1 - h.u - h.v) + m.uv[tri[1]] * h.u + m.uv[tri[2]] * h.v;
            // Reads the nearest texel unfiltered; the clamp brings a uv of exactly 1 back to the
            // last column. The texel may be one no triangle owns, which is why E is dilated before
            // anything reads it.
            int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(W)), 0, W - 1);
            int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(H)), 0, H - 1);
            e = E[static_cast<size_t>(y) * W + x];
        } else {
            Vec3 p = m.position[tri[0]] * (1 - h.u - h.v) + m.position[tri[1]] * h.u + m.position[tri[2]] * h.v;
            // One sample per lamp is enough here, because the caller averages over many rays.
            e = settings.ambient * Hemi(n) + direct.At(p, n, rng, 1);
        }
        // There is no division by pi: irradiance is kept in units where a mean over
        // cosine-weighted rays is already the full value.
        return mat.albedo * e + mat.emissive;
    }
};

// ============================================================ [6] filtering
// Texels no surface owns (padding, the far side of a wall) take the mean of owned neighbours,
// ring by ring, so filtering at a chart's edge never reads black.
void Dilate(std::vector<Vec3>& img, std::vector<uint8_t> valid, int W, int H, int rings) {
    for (int r = 0; r < rings; r++) {
        // valid is the function's own copy, so the caller's mask stays as it was. New texels are
        // marked in next, so each ring grows by one texel only and the scan order has no
        // influence.
        std::vector<uint8_t> next = valid;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                size_t k = static_cast<size_t>(y) * W + x;
                if (valid[k]) continue;
                Vec3 sum(0);
                int n = 0;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= W || yy >= H) continue;
                        size_t j = static_cast<size_t>(yy) * W + xx;
                        if (valid[j]) sum += img[j], n++;
                    }
                // A texel with no valid neighbour keeps its value and waits for a later ring.
                if (n) {
                    img[k] = sum / static_cast<float>(n);
                    next[k] = 1;
                }
            }
        valid.swap(next);
    }
}

// A 3×3 mean over owned texels: the gathered light's noise, without reading other charts
// (padding keeps them more than a texel apart).
void Smooth(std::vector<Vec3>& img, const std::vector<uint8_t>& owned, int W, int H) {
    // Results go to a copy, so that every mean reads unsmoothed neighbours.
    std::vector<Vec3> out = img;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            size_t k = static_cast<size_t>(y) * W + x;
            if (!owned[k]) continue;
            Vec3 sum(0);
            float n = 0;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= W || yy >= H) continue;
                    size_t j = static_cast<size_t>(yy) * W + xx;
                    if (!owned[j]) continue;
                    // Inside a chart the weights add up to 10, the texel itself having 2 of them;
                    // at a border the sum shrinks with the missing neighbours, and it is never
                    // below 2.
                    float w = (dx == 0 && dy == 0) ? 2.0f : 1.0f;
                    sum += img[j] * w, n += w;
                }
            out[k] = sum / n;
        }
    img.swap(out);
}

}  // namespace

// Bilinear read that ignores uncovered texels. Centres lie at half positions, hence the - 0.5:
// with width 4 and uv.x 0.5, fx is 1.5, so columns 1 and 2 count half each.
Vec3 Lookup(const BakeResult& r, Vec2 uv) {
    if (r.width <= 0 || r.height <= 0) return Vec3(0);
    float fx = uv.x * static_cast<float>(r.width) - 0.5f, fy = uv.y * static_cast<float>(r.height) - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
    Vec3 sum(0);
    float wsum = 0;
    for (int c = 0; c < 4; c++) {
        int x = std::clamp(x0 + (c & 1), 0, r.width - 1), y = std::clamp(y0 + (c >> 1), 0, r.height - 1);
        float w = ((c & 1) ? ax : 1 - ax) * ((c >> 1) ? ay : 1 - ay);
        size_t k = static_cast<size_t>(y) * r.width + x;
        // Skipped corners are made up for by dividing by wsum, so an edge does not darken; an
        // empty covered list means that all texels count.
        if (!r.covered.empty() && !r.covered[k]) continue;
        sum += r.irradiance[k] * w;
        wsum += w;
    }
    return wsum > 0 ? sum / wsum : Vec3(0);
}

BakeResult Bake(const BakeScene& scene, const BakeSettings& s) {
    auto start = std::chrono::steady_clock::now();
    const int W = s.width, H = s.height;
    BakeResult out;
    out.width = W;
    out.height = H;
    Traced traced(scene, s.threads);
    std::vector<Texel> texels;
    std::vector<uint8_t> owned;
    Rasterize(scene, W, H, texels, owned);
    const size_t N = static_cast<size_t>(W) * H;
    Direct direct{scene, traced, std::max(1, s.lightSamples)};
    Surface surface{scene, traced, s};

    // Direct light and occlusion; texels inside other geometry (most of their rays meet back
    // faces) give up their place to their neighbours.
    std::vector<Vec3> D(N, Vec3(0)), A(N, Vec3(0));
    // Bytes and not vector<bool>, whose packed bits would make threads working on neighbouring
    // texels write to the same memory.
    std::vector<uint8_t> inside(N, 0);
    const int aoRays = std::max(8, s.gatherRays / 2);
    ParallelRows(H, s.threads, [&](int y) {
        for (int x = 0; x < W; x++) {
            size_t k = static_cast<size_t>(y) * W + x;
            if (!owned[k]) continue;
            Rng rng(k);
            // A reference, because the normal may be flipped below and the gathering passes must
            // see the side chosen here.
            Texel& t = texels[k];
            // Most rays meeting back faces: the texel lies inside other geometry, or its mesh's
            // normals point into it (drawn two-sided, it shows its other side): then it is lit
            // from that side.
            int back = 0, near = 0;
            for (int side = 0; side < 2; side++) {
                Vec3 tu, tv;
                Basis(t.n, tu, tv);
                Vec3 o = t.p + t.n * 0.004f;
                back = near = 0;
                for (int i = 0; i < aoRays; i++) {
                    Vec3 d = CosineDir(t.n, tu, tv, i, aoRays, rng);
                    Traced::Hit h = traced.Intersect(o, d, s.aoDistance);
                    if (!h.hit) continue;
                    near++;
                    // Back faces count only within half the occlusion distance; one further off
                    // says little about being inside something.
                    if (glm::dot(surface.NormalAt(h), d) > 0 && h.t < s.aoDistance * 0.5f) back++;
                }
                // Up to a quarter of the rays may meet back faces: with 32 rays, 8 are accepted
                // and 9 send the texel to its other side.
                if (back * 4 <= aoRays) break;
                t.n = -t.n;
            }
            if (back * 4 > aoRays) {
                t.n = -t.n;
                // Neither side was open. The texel gets no light of its own and is left out of
                // valid, so Dilate fills it from its neighbours.
                inside[k] = 1;
                continue;
            }
            // The share of rays that met nothing within aoDistance; it dims the ambient only, as
            // direct light has its own shadow rays.
            float ao = 1 - static_cast<float>(near) / static_cast<float>(aoRays);
            A[k] = s.ambient * Hemi(t.n) * ao;
            D[k] = direct.At(t.p, t.n, rng);
        }
    });
    std::vector<uint8_t> valid(N);
    for (size_t k = 0; k < N; k++) valid[k] = owned[k] && !inside[k];
    std::vector<Vec3> E(N);
    for (size_t k = 0; k < N; k++) E[k] = D[k] + A[k];
    // Surface::Leaving reads single texels and may land just outside a chart, where E would still
    // be black.
    Dilate(E, valid, W, H, 3);

    // Each pass gathers what the surfaces around send back, lit by the previous pass.
    for (int pass = 0; pass < s.bounces; pass++) {
        // The gathered light is kept apart from E, which all threads read during the pass and
        // which must hold the previous pass until the end.
        std::vector<Vec3> I(N, Vec3(0));
        ParallelRows(H, s.threads, [&](int y) {
            for (int x = 0; x < W; x++) {
                size_t k = static_cast<size_t>(y) * W + x;
                if (!valid[k]) continue;
                // Including the pass number gives each pass different rays, so their noise does
                // not fall in the same places.
                Rng rng(k * 7919u + static_cast<uint64_t>(pass) + 1);
                const Texel& t = texels[k];
                Vec3 tu, tv;
                Basis(t.n, tu, tv);
                Vec3 o = t.p + t.n * 0.004f, sum(0);
                for (int i = 0; i < s.gatherRays; i++) {
                    Vec3 d = CosineDir(t.n, tu, tv, i, s.gatherRays, rng);
                    Traced::Hit h = traced.Intersect(o, d);
                    if (!h.hit) {
                        // Sky light enters the atlas only through these rays, so with no bounces
                        // there is none.
                        sum += Sky(s, d);
                        continue;
                    }
                    bool back = false;
                    sum += surface.Leaving(h, d, E, W, H, direct, rng, back);
                }
                I[k] = sum / static_cast<float>(s.gatherRays);
            }
        });
        // Smooths the gathered part alone, so noise is not carried into the next pass while direct
        // shadows keep their edges.
        Smooth(I, valid, W, H);
        for (size_t k = 0; k < N; k++) E[k] = D[k] + A[k] + I[k];
        Dilate(E, valid, W, H, 3);
    }
    // Three times over the final light: gathered noise is what makes an atlas large in a package.
    for (int k = 0; k < 3; k++) Smooth(E, valid, W, H);
    Dilate(E, valid, W, H, 6);
    out.irradiance = E;
    out.covered.assign(N, 0);
    for (size_t k = 0; k < N; k++) {
        // Texels found inside geometry count as covered too; they hold the light spread from their
        // neighbours, so Lookup may use them.
        out.covered[k] = owned[k];
        out.texels += owned[k];
    }

    // ============================================================ [7] probes
    Vec3 lo(1e30f), hi(-1e30f);
    // Only lightmapped meshes set the size of the grid, so a large backdrop without uvs does not
    // stretch it.
    for (const BakeMesh& m : scene.meshes)
        if (m.uv.size() == m.position.size())
            for (Vec3 p : m.position) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Without a lightmapped vertex lo stays above hi, and the probe grid is left as constructed.
    if (lo.x <= hi.x) {
        // This is a starting value: it grows by a fifth at a time until the grid has at most 8000
        // probes, so a large level gets coarser probes than asked for.
        float spacing = std::max(s.probeSpacing, 0.05f);
        // The 2 adds the probe at the origin and one at or past the far side: 5 m at a spacing of
        // 2 gives floor(2.5) + 2 = 4 probes, at 0, 2, 4 and 6.
        auto counts = [&](float sp) { return glm::ivec3(glm::floor((hi - lo) / sp)) + glm::ivec3(2); };
        while (static_cast<int64_t>(counts(spacing).x) * counts(spacing).y * counts(spacing).z > 8000) spacing *= 1.2f;
        glm::ivec3 c = counts(spacing);
        eng::ProbeGrid& g = out.probes;
        g.origin = lo;
        g.spacing = spacing;
        g.nx = c.x, g.ny = c.y, g.nz = c.z;
        size_t np = static_cast<size_t>(c.x) * c.y * c.z;
        // Four colours per probe: the constant term, then the x, y and z terms. Probes are ordered
        // with x running fastest, then y, then z.
        g.sh.assign(np * 4, Vec3(0));
        std::vector<uint8_t> ok(np, 0);
        const int R = std::max(16, s.probeRays);
        ParallelRows(c.z * c.y, s.threads, [&](int row) {
            int iz = row / c.y, iy = row % c.y;
            for (int ix = 0; ix < c.x; ix++) {
                size_t k = (static_cast<size_t>(iz) * c.y + iy) * c.x + ix;
                Vec3 p = lo + spacing * Vec3(ix, iy, iz);
                Rng rng(k * 104729u + 17);
                Vec3 c0(0), c1[3] = {Vec3(0), Vec3(0), Vec3(0)};
                int back = 0;
                for (int i = 0; i < R; i++) {
                    // Fibonacci sphere, turned by a random angle per probe.
                    float z = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(R);
                    float r = std::sqrt(std::max(0.0f, 1 - z * z)),
                          phi = static_cast<float>(i) * 2.39996323f + rng.Next() * 0.3f;
                    Vec3 d(r * std::cos(phi), z, r * std::sin(phi));
                    Traced::Hit h = traced.Intersect(p, d);
                    Vec3 L;
                    if (!h.hit) {
                        L = Sky(s, d);
                    } else {
                        bool bf = false;
                        L = surface.Leaving(h, d, E, W, H, direct, rng, bf);
                        back += bf;
                    }
                    c0 += L;
                    // Gathers the first-order terms, light weighted by direction; the factor 3 is
                    // partly undone by the scale after the loop.
                    for (int a = 0; a < 3; a++) c1[a] += L * (d[a] * 3.0f);
                }
                c0 /= static_cast<float>(R);
                // With the 3 from above this leaves twice the mean of L * d, the weight a cosine
                // lobe gives the linear term, so c0 + dot(c1, n) is the irradiance for normal n in
                // the atlas's units.
                for (int a = 0; a < 3; a++) c1[a] *= 2.0f / (3.0f * static_cast<float>(R)) * 1.0f;
                // The lamps themselves: a clamped cosine towards each one it sees.
                for (const BakeLight& l : scene.lights) {
                    Vec3 to = l.type == eng::LightType::Directional ? -glm::normalize(l.direction) : l.position - p;
                    float dist = l.type == eng::LightType::Directional ? 1e4f : glm::length(to);
                    // A probe sitting on the lamp has no direction to it, and the division below
                    // would fail.
                    if (dist < 1e-4f) continue;
                    to /= glm::length(to);
                    // Passing the direction itself as the normal makes the cosine 1, so e is the
                    // full strength arriving from the lamp.
                    Vec3 e = DirectUnshadowed(l, p, to);
                    if (glm::length(e) <= 0 || traced.Occluded(p, to, dist - 1e-3f)) continue;
                    // A clamped cosine is approximated by 1/4 + 1/2 cos: a normal facing the lamp
                    // gets 0.75 e, and one at right angles 0.25 e.
                    c0 += e * 0.25f;
                    for (int a = 0; a < 3; a++) c1[a] += e * (0.5f * to[a]);
                }
                c0 += s.ambient;
                g.sh[k * 4] = c0;
                for (int a = 0; a < 3; a++) g.sh[k * 4 + 1 + a] = c1[a];
                // A probe that sees back faces with more than a quarter of its rays is taken to be
                // inside something, and is refilled below.
                ok[k] = back * 4 <= R;
            }
        });
        // Probes inside walls and furniture take their valid neighbours' light.
        for (int ring = 0; ring < 8; ring++) {
            // As in Dilate, only probes valid at the start of a ring are read, so light advances
            // one step per ring whatever the scan order.
            std::vector<uint8_t> next = ok;
            for (int iz = 0; iz < c.z; iz++)
                for (int iy = 0; iy < c.y; iy++)
                    for (int ix = 0; ix < c.x; ix++) {
                        size_t k = (static_cast<size_t>(iz) * c.y + iy) * c.x + ix;
                        if (ok[k]) continue;
                        Vec3 sum[4] = {Vec3(0), Vec3(0), Vec3(0), Vec3(0)};
                        int n = 0;
                        const int off[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
                        for (auto& o : off) {
                            int x = ix + o[0], y = iy + o[1], z = iz + o[2];
                            if (x < 0 || y < 0 || z < 0 || x >= c.x || y >= c.y || z >= c.z) continue;
                            size_t j = (static_cast<size_t>(z) * c.y + y) * c.x + x;
                            if (!ok[j]) continue;
                            for (int q = 0; q < 4; q++) sum[q] += g.sh[j * 4 + q];
                            n++;
                        }
                        // A probe with no valid neighbour keeps its own value; after eight rings
                        // that value stays in the grid.
                        if (!n) continue;
                        for (int q = 0; q < 4; q++) g.sh[k * 4 + q] = sum[q] / static_cast<float>(n);
                        next[k] = 1;
                    }
            ok.swap(next);
        }
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

}  // namespace lightbake
