// The finished frame onto the window: one triangle that covers the screen, the picture copied
// as it is (already sRGB). A blit here made a software driver compile a shader of its own.
#ifdef VERTEX
out vec2 v_uv;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_tex;

void main() {
    o_color = texture(u_tex, v_uv);
}
#endif
