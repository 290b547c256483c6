// Per-pixel lighting: the baked light (a lightmap texel for a static mesh, the probes' spherical
// harmonics for what moves) or, where nothing is baked, a hemispheric ambient; then up to
// MAX_LIGHTS directional, point and spot lights that the bake does not hold, one shadow map,
// and fog. Colours arrive linear, already multiplied by intensity.
#define MAX_LIGHTS 16

uniform int u_lightCount;
uniform vec4 u_lightPos[MAX_LIGHTS];    // xyz: position, or the direction towards a directional light; w: 0 directional, 1 point, 2 spot
uniform vec4 u_lightColor[MAX_LIGHTS];  // rgb: colour × intensity; w: 1 / range
uniform vec4 u_lightSpot[MAX_LIGHTS];   // xyz: the direction a spot shines; w: cos of the outer half angle
uniform vec4 u_lightExtra[MAX_LIGHTS];  // x: cos of the inner half angle; y: 1 for the light of the shadow map

uniform vec3 u_ambient;
uniform vec3 u_envSky;      // what a mirror shows straight up, at the horizon and below (linear)
uniform vec3 u_envHorizon;
uniform vec3 u_envGround;
uniform vec3 u_fogColor;
uniform float u_fogDensity;

uniform int u_lightMode;        // 0 real time (ambient), 1 lightmap, 2 probes
uniform sampler2D u_lightmap;   // irradiance, RGBM (linear)
uniform vec3 u_sh[4];           // irradiance towards n: sh0 + sh1 n.x + sh2 n.y + sh3 n.z
const float RGBM_RANGE = 8.0;   // as the baker wrote it

uniform int u_shadowOn;
uniform mat4 u_shadowMatrix;
uniform sampler2DShadow u_shadowMap;

float ShadowFactor(vec3 worldPos, vec3 n) {
    vec4 p = u_shadowMatrix * vec4(worldPos + n * 0.015, 1.0);
    p.xyz /= p.w;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // One compare, filtered over 2×2 texels by the sampler: soft enough at 1024²-2048², and cheap
    // where the rasteriser is software.
    return texture(u_shadowMap, vec3(p.xy, p.z - 0.0008));
}

// The surroundings seen along `dir`: a sky-to-ground gradient, flattened towards its mean on
// rough surfaces (a blurred reflection).
vec3 Environment(vec3 dir, float roughness) {
    float y = dir.y;
    vec3 sharp = y > 0.0 ? mix(u_envHorizon, u_envSky, pow(y, 0.6)) : mix(u_envHorizon, u_envGround, pow(-y, 0.4));
    vec3 mean = (u_envSky + 2.0 * u_envHorizon + u_envGround) * 0.25;
    return mix(sharp, mean, roughness * roughness);
}

// How much of the surroundings a surface mirrors (Schlick, damped by roughness).
vec3 EnvFresnel(vec3 f0, float ndv, float roughness) {
    float r = clamp(roughness, 0.0, 1.0);
    return f0 + (max(vec3(1.0 - r), f0) - f0) * pow(1.0 - clamp(ndv, 0.0, 1.0), 5.0);
}

// The light arriving at a surface from everything but the real-time lights.
vec3 BakedIrradiance(vec3 n, vec2 lightUv) {
    if (u_lightMode == 1) {
        vec4 m = texture(u_lightmap, lightUv);
        return m.rgb * (m.a * RGBM_RANGE);
    }
    if (u_lightMode == 2) return max(u_sh[0] + u_sh[1] * n.x + u_sh[2] * n.y + u_sh[3] * n.z, vec3(0.0));
    // Light from above is a little stronger than light from below, as in a lit room.
    return u_ambient * mix(0.8, 1.0, n.y * 0.5 + 0.5);
}

vec3 ShadeBaked(vec3 albedo, vec3 worldPos, vec3 n, float roughness, float metallic, vec2 lightUv) {
    vec3 v = normalize(u_cameraPos - worldPos);
    vec3 diffuse = albedo * (1.0 - metallic);
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    float shininess = exp2(10.0 * (1.0 - clamp(roughness, 0.0, 1.0)) + 1.0);
    float specNorm = (shininess + 8.0) / 8.0;

    vec3 irradiance = BakedIrradiance(n, lightUv);
    vec3 color = irradiance * diffuse;
    // Glossy surfaces mirror the surroundings; fully matte ones only take the ambient light.
    vec3 mirrored = Environment(reflect(-v, n), roughness) * EnvFresnel(f0, dot(n, v), roughness);
    color += mix(irradiance * f0 * metallic, mirrored, 1.0 - clamp(roughness, 0.0, 1.0));

    // One light at most has the shadow map: its factor is taken once, not in every pass of the
    // loop (a software rasteriser runs the loop's untaken branches too).
    float shadow = u_shadowOn != 0 ? ShadowFactor(worldPos, n) : 1.0;
    for (int i = 0; i < MAX_LIGHTS; i++) {
        if (i >= u_lightCount) break;
        vec3 l;
        float atten = 1.0;
        if (u_lightPos[i].w < 0.5) {
            l = u_lightPos[i].xyz;
        } else {
            vec3 d = u_lightPos[i].xyz - worldPos;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float x = clamp(dist * u_lightColor[i].w, 0.0, 1.0);
            float w = 1.0 - x * x;
            atten = w * w;
            if (u_lightPos[i].w > 1.5) atten *= smoothstep(u_lightSpot[i].w, u_lightExtra[i].x, dot(-l, u_lightSpot[i].xyz));
        }
        float ndl = dot(n, l);
        if (ndl <= 0.0 || atten <= 0.0) continue;
        if (u_lightExtra[i].y > 0.5) atten *= shadow;
        vec3 h = normalize(l + v);
        float specular = pow(max(dot(n, h), 0.0), shininess) * specNorm;
        color += u_lightColor[i].rgb * (atten * ndl) * (diffuse + f0 * specular);
    }
    return color;
}

vec3 Shade(vec3 albedo, vec3 worldPos, vec3 n, float roughness, float metallic) {
    return ShadeBaked(albedo, worldPos, n, roughness, metallic, vec2(0.0));
}

vec3 ApplyFog(vec3 c, vec3 worldPos) {
    if (u_fogDensity <= 0.0) return c;
    float d = length(u_cameraPos - worldPos) * u_fogDensity;
    return mix(u_fogColor, c, exp(-d * d));
}
