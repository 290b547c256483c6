// Particles: camera-facing quads built on the CPU in world space, vertex colour × sprite,
// blended by the system's mode. Without a sprite each quad is a soft round spot.
#include "common.glsl"

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_worldPos;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_worldPos = a_position;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
in vec3 v_worldPos;
out vec4 o_color;
uniform sampler2D u_mainTex;
uniform int u_hasTex;
uniform int u_additive;
uniform vec3 u_fogColor;
uniform float u_fogDensity;

void main() {
    vec4 c = v_color;
    if (u_hasTex != 0) {
        vec4 t = texture(u_mainTex, vec2(v_uv.x, 1.0 - v_uv.y));
        c *= vec4(LinearToSrgb(t.rgb), t.a);
    } else {
        float r = length(v_uv * 2.0 - 1.0);
        float spot = 1.0 - smoothstep(0.0, 1.0, r);
        c.a *= spot * spot;
    }
    if (u_fogDensity > 0.0) {
        float d = length(u_cameraPos - v_worldPos) * u_fogDensity;
        float f = exp(-d * d);
        if (u_additive != 0) c.a *= f;
        else c.rgb = mix(LinearToSrgb(u_fogColor), c.rgb, f);
    }
    if (c.a <= 0.002) discard;
    o_color = c;
}
#endif
