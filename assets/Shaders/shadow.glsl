// Depth only, from the light that casts the shadow map.
#include "common.glsl"

#ifdef VERTEX
layout(location = 0) in vec3 a_position;

void main() {
    gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0));
}
#endif

#ifdef FRAGMENT
void main() {
}
#endif
