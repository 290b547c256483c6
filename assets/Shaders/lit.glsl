// Lit surfaces: texture × colour, baked light, lights, shadow, emission, fog.
// _WorldUV > 0 lays the texture in world space instead of the mesh's uv, repeating every
// _WorldUV metres on each face by the way it faces, so boxes of any size (walls, floors) tile
// alike. _NormalTex (a normal map, +y up the picture) bends the lighting by _NormalStrength.
// @property float _WorldUV 0
// @property texture _NormalTex white
// @property float _NormalStrength 0
#include "common.glsl"
#include "surface.glsl"

#ifdef FRAGMENT
uniform float _WorldUV;
uniform sampler2D _NormalTex;
uniform float _NormalStrength;
vec2 WorldUv(vec3 n) {
    vec3 a = abs(n);
    vec2 p = a.x >= a.y && a.x >= a.z ? vec2(n.x > 0.0 ? -v_worldPos.z : v_worldPos.z, v_worldPos.y)
           : a.y >= a.z ? vec2(v_worldPos.x, n.y > 0.0 ? v_worldPos.z : -v_worldPos.z)
           : vec2(n.z > 0.0 ? v_worldPos.x : -v_worldPos.x, v_worldPos.y);
    vec2 uv = p / _WorldUV * u_texST.xy + u_texST.zw;
    return vec2(uv.x, 1.0 - uv.y);
}

// The normal map's normal in world space, on a frame built from the screen derivatives (no
// tangents needed in the mesh).
vec3 MappedNormal(vec3 n, vec2 uv) {
    vec3 raw = LinearToSrgb(texture(_NormalTex, uv).rgb);  // stored as colour, read back as data
    vec3 m = raw * 2.0 - 1.0;
    m.xy *= _NormalStrength;
    vec3 dp1 = dFdx(v_worldPos), dp2 = dFdy(v_worldPos);
    vec2 du1 = dFdx(uv), du2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 t = dp2perp * du1.x + dp1perp * du2.x;
    vec3 b = dp2perp * du1.y + dp1perp * du2.y;
    float len = max(dot(t, t), dot(b, b));
    if (len < 1e-20) return n;
    float inv = inversesqrt(len);
    // uv's v runs down the picture, so the picture's up is -b.
    return normalize(t * inv * m.x - b * inv * m.y + n * m.z);
}

void main() {
    vec3 n = SurfaceNormal();
    vec2 uv = _WorldUV > 0.0 ? WorldUv(n) : v_uv;
    vec4 base = texture(u_mainTex, uv) * u_color;
    if (_NormalStrength > 0.0) n = MappedNormal(n, uv);
    vec3 c = ShadeBaked(base.rgb, v_worldPos, n, u_roughness, u_metallic, v_lightUv) + u_emissive;
    o_color = FinishPixel(c, u_transparent != 0 ? base.a : 1.0);
}
#endif
