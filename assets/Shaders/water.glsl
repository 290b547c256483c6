// Still or stirred water: a level surface whose normals ripple with time (crossing waves),
// tinted from the shallow to the deep colour, mirroring the surroundings and the lights more
// at a slant. Use it with "transparent": true on a flat mesh facing up (Builtin/Plane or a
// thin box); the surface may be lowered by moving it (WaterSurface does that).
// @property color _ShallowColor 0.25 0.45 0.48 1
// @property color _DeepColor 0.04 0.14 0.18 1
// @property float _WaveScale 1
// @property float _WaveStrength 0.3
// @property float _Speed 1
// @property float _Clarity 0.55
#include "common.glsl"

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
out vec3 v_worldPos;
out vec3 v_normal;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
#include "lighting.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
out vec4 o_color;
uniform vec4 u_color;
uniform float u_time;
uniform vec4 _ShallowColor;
uniform vec4 _DeepColor;
uniform float _WaveScale;
uniform float _WaveStrength;
uniform float _Speed;
uniform float _Clarity;

// The slope of a few crossing sine waves at p: the gradient of their height.
vec2 Slope(vec2 p, float t) {
    vec2 g = vec2(0.0);
    vec2 dirs[4] = vec2[4](vec2(1.0, 0.3), vec2(-0.6, 1.0), vec2(0.25, -1.0), vec2(0.9, 0.8));
    float freq[4] = float[4](5.0, 8.3, 12.1, 17.9);
    float speed[4] = float[4](1.1, 1.6, 2.1, 2.9);
    float amp[4] = float[4](0.5, 0.3, 0.2, 0.12);
    for (int i = 0; i < 4; i++) {
        vec2 d = normalize(dirs[i]);
        float k = freq[i] * _WaveScale;
        g += d * (amp[i] * cos(dot(d, p) * k + t * speed[i]));
    }
    return g;
}

void main() {
    vec3 up = normalize(v_normal);
    if (!gl_FrontFacing) up = -up;
    vec2 g = Slope(v_worldPos.xz, u_time * _Speed) * _WaveStrength;
    vec3 n = normalize(up + vec3(-g.x, 0.0, -g.y));
    vec3 v = normalize(u_cameraPos - v_worldPos);
    float ndv = clamp(dot(n, v), 0.0, 1.0);
    float fresnel = 0.02 + 0.98 * pow(1.0 - ndv, 5.0);
    vec3 body = mix(_ShallowColor.rgb, _DeepColor.rgb, 0.5 + 0.5 * (1.0 - ndv)) * u_color.rgb;
    vec3 lit = Shade(body, v_worldPos, n, 1.0, 0.0);
    vec3 mirror = Shade(vec3(0.0), v_worldPos, n, 0.08, 0.0) + Environment(reflect(-v, n), 0.08) * fresnel;
    vec3 c = lit * (1.0 - fresnel) + mirror;
    float a = clamp(mix(_Clarity, 1.0, fresnel) * u_color.a, 0.0, 1.0);
    a = max(a, min(max(c.r, max(c.g, c.b)), 1.0) * 0.5);
    c = ApplyFog(c / max(a, 1e-3), v_worldPos);
    o_color = vec4(LinearToSrgb(ToneMap(c)), a);
}
#endif
