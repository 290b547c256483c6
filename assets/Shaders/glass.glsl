// Glass: mostly clear, lightly tinted by its colour (the colour's alpha is how much the tint
// covers what lies behind), with the surroundings and the lights mirrored on it and a brighter
// edge where it is seen at a slant. Use it with "transparent": true; it is drawn after opaque
// things and casts no shadow.
#include "common.glsl"

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform vec4 u_texST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    vec2 uv = a_uv * u_texST.xy + u_texST.zw;
    v_uv = vec2(uv.x, 1.0 - uv.y);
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
uniform vec4 u_color;
uniform vec3 u_emissive;
uniform float u_roughness;

void main() {
    vec4 base = texture(u_mainTex, v_uv) * u_color;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(u_cameraPos - v_worldPos);
    float ndv = clamp(dot(n, v), 0.0, 1.0);
    float r = clamp(u_roughness, 0.02, 1.0);
    vec3 body = Shade(base.rgb, v_worldPos, n, 1.0, 0.0);  // the tint, lit
    vec3 mirror = Shade(vec3(0.0), v_worldPos, n, r, 0.0);  // surroundings and highlights
    float edge = pow(1.0 - ndv, 3.0) * (1.0 - r);
    mirror += Environment(reflect(-v, n), r) * edge * 0.5;
    vec3 c = body * base.a + mirror + u_emissive;
    float a = clamp(base.a + edge * 0.3, 0.0, 1.0);
    a = max(a, min(max(c.r, max(c.g, c.b)), 1.0));
    c = ApplyFog(c / max(a, 1e-3), v_worldPos);
    o_color = vec4(LinearToSrgb(ToneMap(c)), a);
}
#endif
