// The glow around bright things: the frame's brightest parts (lamps, lit windows, screens,
// highlights), taken at a quarter of its size, blurred, and added back over the room before
// the interface is drawn. u_pass 0 keeps what is bright, 1 blurs along u_dir, 2 adds it back.
#include "fullscreen.glsl"

#ifdef FRAGMENT
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_tex;
uniform int u_pass;
uniform vec2 u_dir;        // one texel of the source along the blur
uniform float u_strength;  // of the glow added back
uniform float u_threshold; // brightness (0..1 of the tone-mapped picture) where the glow begins

void main() {
    if (u_pass == 0) {
        // Four taps of the full frame (bilinear) per quarter-size texel.
        vec3 c = (texture(u_tex, v_uv + u_dir * vec2(-1.0, -1.0)).rgb + texture(u_tex, v_uv + u_dir * vec2(1.0, -1.0)).rgb +
                  texture(u_tex, v_uv + u_dir * vec2(-1.0, 1.0)).rgb + texture(u_tex, v_uv + u_dir * vec2(1.0, 1.0)).rgb) * 0.25;
        float peak = max(c.r, max(c.g, c.b));
        o_color = vec4(c * smoothstep(u_threshold, 1.0, peak), 1.0);
    } else if (u_pass == 1) {
        // Five bilinear taps: a nine-texel Gaussian.
        vec3 c = texture(u_tex, v_uv).rgb * 0.2270270;
        c += (texture(u_tex, v_uv + u_dir * 1.3846154).rgb + texture(u_tex, v_uv - u_dir * 1.3846154).rgb) * 0.3162162;
        c += (texture(u_tex, v_uv + u_dir * 3.2307692).rgb + texture(u_tex, v_uv - u_dir * 3.2307692).rgb) * 0.0702703;
        o_color = vec4(c, 1.0);
    } else {
        o_color = vec4(texture(u_tex, v_uv).rgb * u_strength, 1.0);
    }
}
#endif
