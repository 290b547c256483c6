// Glass: mostly clear, lightly tinted by its colour (the colour's alpha is how much the tint
// covers what lies behind), with the surroundings and the lights mirrored on it and a brighter
// edge where it is seen at a slant. Use it with "transparent": true; it is drawn after opaque
// things and casts no shadow.
#include "common.glsl"
#include "surface.glsl"

#ifdef FRAGMENT
void main() {
    vec4 base = texture(u_mainTex, v_uv) * u_color;
    vec3 n = SurfaceNormal();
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
    o_color = vec4(LinearToSrgb(ToneMap(ApplyFog(c / max(a, 1e-3), v_worldPos))), a);
}
#endif
