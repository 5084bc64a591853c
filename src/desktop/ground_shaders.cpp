// The GLSL of the ground: terrain layers, roads and skid marks, and water.
#include "desktop/scene_shaders.h"

namespace dustrun::shaders {

// vHeight keeps the y from before uModel, so uShore is compared with height in the mesh's own
// space. Normals go through mat3(uModel), which suits rotation and even scale; the fragment shader
// renormalises them. There dirt is the base and grass, sand, wet shore and rock are mixed over it
// in that order, so a steep bank shows rock even at the waterline. With n.y = 0.75 the slope is
// 0.25: grass, which ends at 0.22, is gone, and rock, rising from 0.2 to 0.34, has a weight of
// about 0.29 where patchy2 is 0.5.
const char* const kTerrainVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out float vHeight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    vHeight = aPosition.y;
    gl_Position = uViewProjection * world;
}
)";

// Texture layers: 0 grass, 1 dirt, 2 rock, 3 sand, 4 wet shore, 5 asphalt, 6 detail, 7 noise.
// With TERRAIN_SIMPLE defined, three taps instead of eight: both scales of patches in one, grass
// and dirt sampled, rock, sand and mud tinted from the dirt's grain, no near detail grain and no
// sheen.
const char* const kTerrainFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in float vHeight;
uniform sampler2DArray uGround;
uniform vec3 uDirtTint;
uniform float uShore;        // m above the base
uniform float uReflection;   // environment probe: a sheen on the wet shore
out vec4 fragColor;
vec3 Layer(float layer, vec2 uv) { return texture(uGround, vec3(uv, layer)).rgb; }
void main() {
    vec3 n = normalize(vNormal);
    vec2 uv = vWorldPosition.xz / 9.0;
#ifdef TERRAIN_SIMPLE
    // Both scales of patches from one tap (the noise layer's green is four times as fine).
    vec2 patches = texture(uGround, vec3(vWorldPosition.xz / 140.0, 7.0)).rg;
    float patchy = patches.r;
    float patchy2 = patches.g;
#else
    float patchy = texture(uGround, vec3(vWorldPosition.xz / 140.0, 7.0)).r;
    float patchy2 = texture(uGround, vec3(vWorldPosition.xz / 37.0 + 0.37, 7.0)).r;
#endif
    float slope = 1.0 - n.y;                       // 0 flat .. 1 vertical
    float wGrass = smoothstep(0.35, 0.65, patchy + 0.25 * patchy2) * (1.0 - smoothstep(0.12, 0.22, slope));
    float wRock = smoothstep(0.2, 0.34, slope + 0.1 * (patchy2 - 0.5));
    float above = vHeight - uShore;
    float wSand = 1.0 - smoothstep(0.05, 0.45, above + 0.25 * (patchy2 - 0.5));
    float wWet = 1.0 - smoothstep(-0.15, 0.1, above);
#ifdef TERRAIN_SIMPLE
    vec3 dirt = Layer(1.0, uv);
    float grain = dirt.g / 0.57;  // about 1 on average
    vec3 c = dirt * uDirtTint * 1.45;
    c = mix(c, Layer(0.0, uv * 1.3), wGrass);
    c = mix(c, vec3(0.8, 0.72, 0.55) * (0.85 + 0.15 * grain), wSand);
    c = mix(c, vec3(0.28, 0.24, 0.19) * grain, wWet);
    c = mix(c, vec3(0.5, 0.48, 0.45) * (0.4 + 0.45 * grain), wRock);
    float shadow = SunShadow(vWorldPosition, n);
    vec3 color = Lit(c, vWorldPosition, n, shadow);
#else
    vec3 c = Layer(1.0, uv) * uDirtTint * 1.45;
    c = mix(c, Layer(0.0, uv * 1.3), wGrass);
    c = mix(c, Layer(3.0, uv), wSand);
    c = mix(c, Layer(4.0, uv), wWet);
    c = mix(c, Layer(2.0, uv * 0.6), wRock);
    // The detail layer: fine grain close to the camera.
    float d = distance(vWorldPosition, uCameraPosition);
    float detail = texture(uGround, vec3(vWorldPosition.xz / 1.7, 6.0)).r;
    c *= mix(1.0, 0.7 + 0.6 * detail, clamp(1.0 - d / 45.0, 0.0, 1.0));
    float shadow = SunShadow(vWorldPosition, n);
    vec3 color = Lit(c, vWorldPosition, n, shadow);
    if (uReflection > 0.0 && wWet > 0.0) {
        vec3 v = normalize(uCameraPosition - vWorldPosition);
        float fresnel = pow(Grazing(n, v), 4.0);
        color = mix(color, SkyReflection(n, v), wWet * fresnel * 0.6 * uReflection);
    }
#endif
    fragColor = vec4(Fogged(color, vWorldPosition), 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. across times uHalfWidth turns the
// surface coordinate into metres for the road paint: with a half width of 4 m, across 0.9 is 3.6 m
// from the centre and 0.4 m from the edge, inside the painted band of 0.35 to 0.6 m. Centre dashes
// cover the second half of every 9 m, so 4.5 to 9 m along. Past across 1 the colour blends into
// the verge by 1.05, while alpha becomes its own square, 0.5 turning into 0.25.
const char* const kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aSurface;  // x across (-1..1 on the road, beyond on the verge), y along in m, z alpha
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vSurface;
void main() {
    vWorldPosition = aPosition;
    vNormal = aNormal;
    vSurface = aSurface;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uKind: 0 asphalt road, 1 dirt road, 2 skid mark (flat colour).
const char* const kRibbonFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vSurface;
uniform sampler2DArray uGround;
uniform int uKind;
uniform vec3 uColor;
uniform float uHalfWidth;  // m
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float across = vSurface.x;
    float alpha = vSurface.z;
    vec2 uv = vec2(across * uHalfWidth, vSurface.y) / 6.0;
    vec3 c;
    if (uKind == 2) {
        c = uColor;
        // Rubber lies heavier in the middle of the mark.
        alpha *= 1.0 - smoothstep(0.6, 1.0, abs(across));
    } else {
        float edge = abs(across);
        vec3 verge = texture(uGround, vec3(vWorldPosition.xz / 5.0, 1.0)).rgb * vec3(0.82, 0.74, 0.62);
        if (uKind == 0) {
            c = texture(uGround, vec3(uv, 5.0)).rgb;
            float m = across * uHalfWidth;
            float fromEdge = uHalfWidth - abs(m);
            // Painted edge lines, and a dashed centre line.
            float line = step(0.35, fromEdge) * (1.0 - step(0.6, fromEdge));
            float dash = (1.0 - step(0.12, abs(m))) * step(0.5, fract(vSurface.y / 9.0));
            c = mix(c, vec3(0.9, 0.9, 0.86), max(line, dash) * 0.9);
            // Tyre-polished lanes are a little darker.
            c *= 1.0 - 0.08 * (1.0 - smoothstep(0.1, 0.5, abs(abs(across) - 0.45)));
        } else {
            c = texture(uGround, vec3(uv * 1.2, 1.0)).rgb * uColor * 1.3;
            c *= 0.85 + 0.15 * smoothstep(0.2, 0.6, abs(abs(across) - 0.4));
        }
        float v = smoothstep(1.0, 1.05, edge);
        c = mix(c, verge, v);
        alpha *= 1.0 - smoothstep(1.0, 1.0 + 0.02, edge) * (1.0 - alpha);
    }
    float shadow = SunShadow(vWorldPosition, n);
    vec3 color = Lit(c, vWorldPosition, n, shadow);
    fragColor = vec4(Fogged(color, vWorldPosition), alpha);
}
)";

// aPosition should span -0.5 to 0.5 in x and z, so that vSurface runs from 0 to 1 over the depth
// texture. The swell is added after uModel, from world x and z, so its wavelength does not stretch
// with the surface's scale. Two sines of at most 1 each give a rise or fall of up to 0.06 m at
// uWave 1. Their factors, 0.9 with 1.7 and 1.3 with -1.3, are repeated in the first two slope
// terms of kWaterFragment; change them together, or the lit ripples slide away from the moving
// crests.
const char* const kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform float uTime;
uniform float uWave;
out vec3 vWorldPosition;
out vec2 vSurface;  // 0..1 across the surface
void main() {
    vSurface = aPosition.xz + 0.5;
    vec4 world = uModel * vec4(aPosition, 1.0);
    world.y += uWave * 0.03 * (sin(world.x * 0.9 + uTime * 1.7) + sin(world.z * 1.3 - uTime * 1.3));
    vWorldPosition = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// A uShoreDepth of 0 turns the shore off: shore becomes 1 without calling smoothstep on two equal
// edges, and step(0.001, uShoreDepth) removes the foam. Otherwise depth thins the water: with
// uShoreDepth 1, depth 0.5 and fresnel 0.04, shore is 0.5 and alpha is 0.787 times 0.625, about
// 0.49. The last factor takes alpha to 0 over the final 0.04 m, foam included, so the surface has
// no hard rim at the bank. Each slope term is the derivative of a sine wave, hence the wave vector
// in front of its cosine.
const char* const kWaterFragment = R"(
in vec3 vWorldPosition;
in vec2 vSurface;
uniform float uTime;
uniform float uWave;
uniform vec3 uShallow;
uniform vec3 uDeep;
uniform float uReflection;
uniform sampler2D uDepths;  // water depth over the ground below, 0..1 of uDepthRange
uniform float uDepthRange;
uniform float uShoreDepth;
out vec4 fragColor;
void main() {
    vec2 p = vWorldPosition.xz;
    float t = uTime;
    // Ripples: the slope of a few travelling waves.
    vec2 slope = vec2(0.0);
    slope += vec2(0.9, 0.0) * cos(p.x * 0.9 + t * 1.7);
    slope += vec2(0.0, 1.3) * cos(p.y * 1.3 - t * 1.3);
    slope += vec2(2.1, 1.7) * cos(dot(p, vec2(2.1, 1.7)) + t * 2.9) * 0.35;
    slope += vec2(-3.3, 2.6) * cos(dot(p, vec2(-3.3, 2.6)) - t * 3.7) * 0.2;
    vec3 n = normalize(vec3(-slope.x * 0.05 * uWave, 1.0, -slope.y * 0.05 * uWave));
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    float fresnel = 0.04 + 0.96 * pow(Grazing(n, v), 5.0);
    float d = distance(vWorldPosition, uCameraPosition);
    float depth = texture(uDepths, vSurface).r * uDepthRange;
    // Deep water is dark; the shallows show a paler, sandier bottom.
    vec3 body = mix(uShallow, uDeep, clamp(0.35 + d / 120.0, 0.0, 1.0) * clamp(depth / 2.0, 0.3, 1.0));
    float shore = uShoreDepth > 0.0 ? smoothstep(0.0, uShoreDepth, depth) : 1.0;
    body = mix(vec3(0.55, 0.55, 0.45), body, 0.35 + 0.65 * shore);
    float shadow = SunShadow(vWorldPosition, vec3(0.0, 1.0, 0.0));
    vec3 color = body * (AmbientAt(n) + uSunColor * 0.5 * shadow);
    color = mix(color, SkyReflection(n, v), fresnel * (0.35 + 0.6 * uReflection));
    color += uSunColor * SunHighlight(n, v, 220.0) * 2.5 * shadow;
    // A thin broken line of foam where the water laps the shore.
    float lap = 0.5 + 0.5 * sin(p.x * 1.7 + p.y * 1.3 + t * 1.5);
    float foam = (1.0 - smoothstep(0.0, 0.12 + 0.1 * lap, depth)) * step(0.001, uShoreDepth);
    color = mix(color, vec3(0.92) * (AmbientAt(n) + uSunColor * 0.5 * shadow), foam * 0.6);
    float alpha = mix(0.78, 0.95, fresnel) * mix(0.25, 1.0, shore);
    alpha = max(alpha, foam * 0.5) * smoothstep(0.0, 0.04, depth);
    fragColor = vec4(Fogged(color, vWorldPosition), alpha);
}
)";

}  // namespace dustrun::shaders
