// Unlit surfaces: texture × colour exactly as authored (screens, signs, glowing things).
#include "common.glsl"

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform vec4 u_texST;
out vec2 v_uv;

void main() {
    vec2 uv = a_uv * u_texST.xy + u_texST.zw;
    v_uv = vec2(uv.x, 1.0 - uv.y);
    gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0));
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
uniform vec3 u_emissive;
uniform int u_transparent;

void main() {
    vec4 base = texture(u_mainTex, v_uv) * u_color;
    o_color = vec4(LinearToSrgb(base.rgb + u_emissive), u_transparent != 0 ? base.a : 1.0);
}
#endif
