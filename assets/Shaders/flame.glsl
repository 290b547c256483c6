// A flame: a quad that turns about its vertical axis to face the camera, filled by rising,
// noise-torn tongues of fire coloured from the edge colour (cool) to the core colour (hot).
// Draw it with a transparent, additive material on Builtin/Quad; the object's scale is the
// flame's width and height, centred on the object. _Seed makes neighbouring flames differ.
// @property float _Seed 0
// @property float _Speed 1
// @property float _Intensity 1
// @property color _CoreColor 1 0.86 0.45 1
// @property color _EdgeColor 1 0.32 0.04 1
#include "common.glsl"

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
out vec2 v_q;
out vec3 v_worldPos;

void main() {
    vec3 origin = u_model[3].xyz;
    float sx = length(u_model[0].xyz), sy = length(u_model[1].xyz);
    vec3 toCam = u_cameraPos - origin;
    toCam.y = 0.0;
    vec3 fwd = length(toCam) > 1e-4 ? normalize(toCam) : vec3(0.0, 0.0, -1.0);
    vec3 right = normalize(cross(vec3(0.0, 1.0, 0.0), fwd));
    vec3 world = origin + right * (a_position.x * sx) + vec3(0.0, a_position.y * sy, 0.0);
    v_q = vec2(a_position.x * 2.0, a_position.y + 0.5);  // x -1..1 across, y 0 at the root .. 1 at the top
    v_worldPos = world;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_q;
in vec3 v_worldPos;
out vec4 o_color;
uniform vec4 u_color;  // linear tint; its alpha fades the whole flame
uniform float u_time;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform float _Seed;
uniform float _Speed;
uniform float _Intensity;
uniform vec4 _CoreColor;
uniform vec4 _EdgeColor;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

float Fbm(vec2 p) {
    return Noise(p) * 0.55 + Noise(p * 2.03 + 7.1) * 0.3 + Noise(p * 4.01 + 3.7) * 0.15;
}

void main() {
    float t = u_time * _Speed + _Seed * 17.0;
    vec2 q = v_q;
    float n = Fbm(vec2(q.x * 2.2 + _Seed, q.y * 2.8 - t * 2.1));
    float n2 = Fbm(vec2(q.x * 5.0 - _Seed, q.y * 5.5 - t * 3.4));
    // Higher up the flame sways more and breaks into tongues.
    float sway = ((n - 0.5) * 0.7 + sin(t * 1.7 + q.y * 2.5) * 0.08) * q.y;
    float x = q.x + sway;
    float width = 0.62 * pow(max(1.0 - q.y, 0.0), 0.75) * smoothstep(-0.04, 0.2, q.y);
    float d = abs(x) / max(width, 1e-3);
    float body = 1.0 - smoothstep(0.45, 1.0, d + (n2 - 0.5) * 0.7);
    body *= 1.0 - smoothstep(0.45, 0.95, q.y + (n - 0.5) * 0.55);
    float heat = clamp(body * (1.15 - q.y * 0.9) * (1.0 - d * 0.55), 0.0, 1.0);
    vec3 c = mix(_EdgeColor.rgb, _CoreColor.rgb, smoothstep(0.15, 0.7, heat));
    c += vec3(0.55) * smoothstep(0.75, 1.0, heat) * _CoreColor.rgb;  // the white-hot root
    float a = body * smoothstep(0.0, 0.25, heat) * u_color.a;
    c *= u_color.rgb * _Intensity;
    if (u_fogDensity > 0.0) {
        float f = length(u_cameraPos - v_worldPos) * u_fogDensity;
        a *= exp(-f * f);
    }
    if (a <= 0.002) discard;
    o_color = vec4(LinearToSrgb(ToneMap(c)), a);
}
#endif
