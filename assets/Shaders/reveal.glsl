// A lit surface with a hidden marking that shows as _BloodAmount goes from 0 to 1.
// @property float _BloodAmount 0
// @property color _RevealColor 1 1 1 1
// @property texture _RevealTex clear
#include "common.glsl"

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform vec4 u_texST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_markUv;  // the marking is not tiled with the base texture

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    vec2 uv = a_uv * u_texST.xy + u_texST.zw;
    v_uv = vec2(uv.x, 1.0 - uv.y);
    v_markUv = vec2(a_uv.x, 1.0 - a_uv.y);
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
#include "lighting.glsl"
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_markUv;
out vec4 o_color;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
uniform vec3 u_emissive;
uniform float u_roughness;
uniform float u_metallic;
uniform int u_transparent;
uniform float _BloodAmount;
uniform vec4 _RevealColor;
uniform sampler2D _RevealTex;

void main() {
    vec4 base = texture(u_mainTex, v_uv) * u_color;
    vec4 mark = texture(_RevealTex, v_markUv) * _RevealColor;
    float k = clamp(_BloodAmount, 0.0, 1.0) * mark.a;
    base.rgb = mix(base.rgb, mark.rgb, k);
    base.a = max(base.a, k);  // on a clear transparent base the marking is a decal
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    // A faint glow keeps a revealed marking readable in a dim corner.
    vec3 c = Shade(base.rgb, v_worldPos, n, u_roughness, u_metallic) + u_emissive + mark.rgb * (k * 0.15);
    c = ApplyFog(c, v_worldPos);
    o_color = vec4(LinearToSrgb(ToneMap(c)), u_transparent != 0 ? base.a : 1.0);
}
#endif
