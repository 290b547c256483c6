// The finished frame onto the window: one triangle that covers the screen, the picture copied
// as it is (already sRGB). A blit here made a software driver compile a shader of its own.
#include "fullscreen.glsl"

#ifdef FRAGMENT
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_tex;

void main() {
    o_color = texture(u_tex, v_uv);
}
#endif
