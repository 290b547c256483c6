// Lit surfaces: texture × colour, lights, shadow, emission, fog.
#include "common.glsl"

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform vec4 u_texST;  // tiling xy, offset zw
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    vec2 uv = a_uv * u_texST.xy + u_texST.zw;
    v_uv = vec2(uv.x, 1.0 - uv.y);  // images are stored from their top row
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
#include "lighting.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_mainTex;
uniform vec4 u_color;  // linear, tint included
uniform vec3 u_emissive;
uniform float u_roughness;
uniform float u_metallic;
uniform int u_transparent;

void main() {
    vec4 base = texture(u_mainTex, v_uv) * u_color;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 c = Shade(base.rgb, v_worldPos, n, u_roughness, u_metallic) + u_emissive;
    c = ApplyFog(c, v_worldPos);
    o_color = vec4(LinearToSrgb(ToneMap(c)), u_transparent != 0 ? base.a : 1.0);
}
#endif
