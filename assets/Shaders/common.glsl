// Shared by every shader: the camera and object, and colour conversions. Lighting happens
// in linear space; what reaches the picture is sRGB.
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform vec3 u_cameraPos;

vec3 SrgbToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}

vec3 LinearToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

// The level's look (from its bake): exposure on the linear picture, a filmic curve (a toe that
// deepens the shadows, a shoulder that rolls bright lamps off towards white instead of
// clipping), then saturation, contrast about mid grey and a tint. A scene without a bake keeps
// the plain curve: unchanged up to a knee, then a soft shoulder.
uniform float u_exposure;    // 1 unless the level sets it
uniform vec4 u_grade;        // x saturation, y contrast, z 1 for the filmic curve
uniform vec3 u_gradeTint;

vec3 ToneMap(vec3 c) {
    if (u_grade.z < 0.5) {
        const float knee = 0.8;
        vec3 over = max(c - knee, 0.0);
        return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
    }
    vec3 x = max(c * u_exposure, 0.0);
    // A fit of the film curve: 0.18 → about 0.27, 1 → 0.8, 4 → 0.97.
    vec3 f = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
    float luma = dot(f, vec3(0.2126, 0.7152, 0.0722));
    f = mix(vec3(luma), f, u_grade.x);
    f = (f - 0.18) * u_grade.y + 0.18;
    return clamp(f * u_gradeTint, 0.0, 1.0);
}
