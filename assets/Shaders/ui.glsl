// The UI over the picture: triangles in screen pixels, texture × vertex colour, in sRGB.
#include "common.glsl"

#ifdef VERTEX
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
uniform int u_flipV;  // camera pictures are stored from their bottom row
out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = u_flipV != 0 ? vec2(a_uv.x, 1.0 - a_uv.y) : a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_tex;
uniform int u_srgbTex;  // sampled colour textures come back linear: encode them again

void main() {
    vec4 t = texture(u_tex, v_uv);
    if (u_srgbTex != 0) t.rgb = LinearToSrgb(t.rgb);
    o_color = t * v_color;
}
#endif
