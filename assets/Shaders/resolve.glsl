// Averages the multisampled frame into the picture. Drawn as one screen-covering triangle so a
// software rasteriser spreads the work over its threads; a resolving blit runs on one.
#ifdef VERTEX
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
out vec4 o_color;
#ifdef GL_ES
// Multisampled textures need GLES 3.1; there the frame is resolved with a blit instead.
void main() {
    o_color = vec4(0.0);
}
#else
uniform sampler2DMS u_frame;
uniform int u_samples;

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < u_samples; i++) sum += texelFetch(u_frame, p, i);
    o_color = sum / float(u_samples);
}
#endif
#endif
