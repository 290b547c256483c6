// One triangle that covers the screen, for passes over the whole frame: v_uv runs 0..1 over the
// screen. Included by the frame's passes (the glow, the present); not a program of its own.
#ifdef VERTEX
out vec2 v_uv;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
#endif
