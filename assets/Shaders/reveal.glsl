// A lit surface with a hidden marking that shows as _BloodAmount goes from 0 to 1.
// @property float _BloodAmount 0
// @property color _RevealColor 1 1 1 1
// @property texture _RevealTex clear
#include "common.glsl"
#include "surface.glsl"

#ifdef FRAGMENT
uniform float _BloodAmount;
uniform vec4 _RevealColor;
uniform sampler2D _RevealTex;

void main() {
    vec4 base = texture(u_mainTex, v_uv) * u_color;
    vec4 mark = texture(_RevealTex, v_meshUv) * _RevealColor;  // the marking is not tiled with the base texture
    float k = clamp(_BloodAmount, 0.0, 1.0) * mark.a;
    base.rgb = mix(base.rgb, mark.rgb, k);
    base.a = max(base.a, k);  // on a clear transparent base the marking is a decal
    vec3 n = SurfaceNormal();
    // A faint glow keeps a revealed marking readable in a dim corner.
    vec3 c = ShadeBaked(base.rgb, v_worldPos, n, u_roughness, u_metallic, v_lightUv) + u_emissive + mark.rgb * (k * 0.15);
    o_color = FinishPixel(c, u_transparent != 0 ? base.a : 1.0);
}
#endif
