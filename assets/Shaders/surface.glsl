// What the lit surfaces (lit, reveal, glass) share: the vertex stage, the material's inputs and
// the last steps of a pixel (fog, the level's tone and grade, sRGB). Include it after
// common.glsl; the including file writes the fragment stage's main.
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_lightUv;  // the lightmap's, for a baked static mesh
uniform vec4 u_texST;  // tiling xy, offset zw
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_meshUv;   // the mesh's own uv, not tiled (markings)
out vec2 v_lightUv;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    vec2 uv = a_uv * u_texST.xy + u_texST.zw;
    v_uv = vec2(uv.x, 1.0 - uv.y);  // images are stored from their top row
    v_meshUv = vec2(a_uv.x, 1.0 - a_uv.y);
    v_lightUv = a_lightUv;
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
#include "lighting.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_meshUv;
in vec2 v_lightUv;
out vec4 o_color;
uniform sampler2D u_mainTex;
uniform vec4 u_color;  // linear, tint included
uniform vec3 u_emissive;
uniform float u_roughness;
uniform float u_metallic;
uniform int u_transparent;
uniform vec4 u_texST;

// The interpolated normal, turned towards the viewer on a back face.
vec3 SurfaceNormal() {
    vec3 n = normalize(v_normal);
    return gl_FrontFacing ? n : -n;
}

vec4 FinishPixel(vec3 c, float alpha) {
    return vec4(LinearToSrgb(ToneMap(ApplyFog(c, v_worldPos))), alpha);
}
#endif
