// A halo: a quad turned fully towards the camera with a soft round falloff, for the air
// around a bulb or a flame. Use a transparent, additive material on Builtin/Quad; the object's
// scale is the halo's diameter. The colour's alpha is its strength.
// @property float _Falloff 3
#include "common.glsl"

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
out vec2 v_q;
out vec3 v_worldPos;

void main() {
    vec3 origin = u_model[3].xyz;
    float size = length(u_model[0].xyz);
    vec3 fwd = normalize(u_cameraPos - origin);
    vec3 up0 = abs(fwd.y) > 0.99 ? vec3(0.0, 0.0, 1.0) : vec3(0.0, 1.0, 0.0);
    vec3 right = normalize(cross(up0, fwd));
    vec3 up = cross(fwd, right);
    vec3 world = origin + (right * a_position.x + up * a_position.y) * size;
    v_q = a_position.xy * 2.0;
    v_worldPos = world;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_q;
in vec3 v_worldPos;
out vec4 o_color;
uniform vec4 u_color;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform float _Falloff;

void main() {
    float r = length(v_q);
    float a = exp(-r * r * _Falloff) * (1.0 - smoothstep(0.8, 1.0, r)) * u_color.a;
    if (u_fogDensity > 0.0) {
        float f = length(u_cameraPos - v_worldPos) * u_fogDensity;
        a *= exp(-f * f);
    }
    if (a <= 0.002) discard;
    o_color = vec4(LinearToSrgb(u_color.rgb), a);
}
#endif
