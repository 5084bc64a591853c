#include "desktop/scene_shaders.h"

namespace dustrun::shaders {

const char* const kLightingChunk = R"(
precision highp float;
precision highp sampler2DShadow;
precision highp sampler2DArray;

uniform vec3 uSunDirection;  // the way sunlight travels, unit
uniform vec3 uSunColor;      // colour times intensity
uniform vec3 uAmbient;       // the scene's ambient light
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uShadowTexel;
uniform mat4 uShadowMatrix;  // world to shadow-map texture space
uniform sampler2DShadow uShadowMap;

// How squarely the sun falls on a surface: 0 edge-on or from behind .. 1 head-on.
float SunFacing(vec3 n) { return max(dot(n, -uSunDirection), 0.0); }

// Thin or open shapes seen from behind are lit on the side the camera sees. v: unit, to the eye.
vec3 FacingNormal(vec3 n, vec3 v) { return dot(n, v) < 0.0 ? -n : n; }

// The sun's mirror highlight, sharper with a higher power.
float SunHighlight(vec3 n, vec3 v, float power) {
    vec3 h = normalize(v - uSunDirection);
    return pow(max(dot(n, h), 0.0), power);
}

// 0 facing the eye .. 1 at a grazing angle, for Fresnel terms.
float Grazing(vec3 n, vec3 v) { return 1.0 - max(dot(n, v), 0.0); }

// SHADOW_SIDE (set per program) taps along each side of the shadow filter, 0 for no shadows: a
// constant, so the taps unroll and a software rasteriser runs no loop per pixel.
float SunShadow(vec3 worldPos, vec3 n) {
#if SHADOW_SIDE == 0
    return 1.0;
#else
    float slope = 1.0 - SunFacing(n);
    vec4 p = uShadowMatrix * vec4(worldPos + n * (0.04 + 0.08 * slope), 1.0);
    vec3 s = p.xyz / p.w;
    s.z -= 0.0015;
    const float offset = 0.5 * float(SHADOW_SIDE - 1);
    float sum = 0.0;
    for (int y = 0; y < SHADOW_SIDE; ++y)
        for (int x = 0; x < SHADOW_SIDE; ++x) {
            vec2 o = (vec2(float(x), float(y)) - offset) * uShadowTexel * 1.2;
            sum += texture(uShadowMap, vec3(s.xy + o, s.z));
        }
    float lit = sum / float(SHADOW_SIDE * SHADOW_SIDE);
    // Lit outside the covered area, fading toward its edge instead of ending in a line; a
    // selection rather than a branch, which a software rasteriser runs on both sides.
    vec2 edge = min(s.xy, 1.0 - s.xy);
    float inside = s.z < 1.0 ? clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0) : 0.0;
    return mix(1.0, lit, inside);
#endif
}

vec3 SkyAt(vec3 dir) {
    float up = clamp(dir.y, -1.0, 1.0);
    vec3 sky = mix(uHorizonColor, uSkyColor, pow(clamp(up, 0.0, 1.0), 0.55));
    vec3 below = mix(uHorizonColor, uAmbient * 0.9, clamp(-up * 3.0, 0.0, 1.0));
    return up >= 0.0 ? sky : below;
}

// The sky seen mirrored in a surface of normal n from the eye's direction v.
vec3 SkyReflection(vec3 n, vec3 v) { return SkyAt(reflect(-v, n)); }

vec3 AmbientAt(vec3 n) {
    // Sky light from above, warm bounce light from the ground below.
    vec3 skyLight = mix(uAmbient, uSkyColor * 0.9 + uAmbient * 0.3, 0.5);
    vec3 ground = uAmbient * vec3(0.75, 0.68, 0.58);
    return mix(ground, skyLight, n.y * 0.5 + 0.5);
}

vec3 Lit(vec3 albedo, vec3 worldPos, vec3 n, float shadow) {
    float sun = SunFacing(n) * shadow;
    return albedo * (AmbientAt(n) + uSunColor * sun);
}

vec3 Fogged(vec3 color, vec3 worldPos) {
    if (uFog == 0) return color;
    float d = distance(worldPos, uCameraPosition);
    float clearShare = clamp((uFogEnd - d) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
    return mix(uFogColor, color, clearShare);
}

// A cheap ordered-dither threshold for fading geometry in without blending.
float Dither(vec2 fragCoord) {
    vec2 p = floor(mod(fragCoord, 4.0));
    float i = p.x + p.y * 4.0;
    return fract(i * 0.4375 + p.y * 0.3125 + p.x * 0.0625) * 0.94 + 0.03;
}
)";

// Scene meshes, instanced: each instance's pose, normal matrix, colour and surface (the
// layout of ObjectInstance).
const char* const kObjectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aNormal0;  // w: red
layout(location = 7) in vec4 aNormal1;  // w: green
layout(location = 8) in vec4 aNormal2;  // w: blue
layout(location = 9) in vec4 aSurface;  // smoothness, emission, reflection
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
flat out vec3 vColor;
flat out vec3 vSurface;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vColor = vec3(aNormal0.w, aNormal1.w, aNormal2.w);
    vSurface = aSurface.xyz;
    gl_Position = uViewProjection * world;
}
)";

// With SHINY defined, the sun's highlight and the sky's reflection too (smooth surfaces only:
// a software rasteriser pays for a branch's both sides).
const char* const kObjectFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
flat in vec3 vColor;
flat in vec3 vSurface;  // smoothness, emission, reflection (0 none .. 1 full, from a probe)
out vec4 fragColor;
void main() {
    float smoothness = vSurface.x, emission = vSurface.y, reflection = vSurface.z;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    vec3 n = FacingNormal(normalize(vNormal), v);
    float shadow = SunShadow(vWorldPosition, n);
    vec3 color = Lit(vColor, vWorldPosition, n, shadow);
#ifdef SHINY
    {
        float power = mix(8.0, 160.0, smoothness);
        float spec = SunHighlight(n, v, power) * smoothness * (power + 8.0) / 40.0;
        color += uSunColor * spec * shadow;
        float fresnel = 0.06 + 0.94 * pow(Grazing(n, v), 5.0);
        vec3 sky = SkyReflection(n, v);
        color = mix(color, sky, clamp(reflection * smoothness * (0.25 + fresnel), 0.0, 0.9));
    }
#endif
    color = mix(color, vColor * 1.4, clamp(emission, 0.0, 1.0));
    fragColor = vec4(Fogged(color, vWorldPosition), 1.0);
}
)";

const char* const kInstancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPlace;  // xyz position, w scale
layout(location = 3) in vec4 aTint;   // rgb colour, a yaw in radians
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uFadeEnd;    // m: drawn out to here
uniform float uFadeWidth;  // m: fading in over this much before the end
uniform float uSway;       // seconds, for a little wind
out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vColor;
out float vFade;
void main() {
    float c = cos(aTint.a), s = sin(aTint.a);
    vec3 p = aPosition * aPlace.w;
    vec3 turned = vec3(c * p.x + s * p.z, p.y, -s * p.x + c * p.z);
    turned.x += sin(uSway * 1.3 + aPlace.x * 0.2) * 0.02 * p.y;
    vec3 world = aPlace.xyz + turned;
    vWorldPosition = world;
    vNormal = vec3(c * aNormal.x + s * aNormal.z, aNormal.y, -s * aNormal.x + c * aNormal.z);
    vColor = aTint.rgb;
    float d = distance(aPlace.xyz, uCameraPosition);
    vFade = clamp((uFadeEnd - d) / max(uFadeWidth, 0.001), 0.0, 1.0);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kInstancedFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vColor;
in float vFade;
uniform vec4 uColorOverride;  // a > 0: this colour instead of the instance's (trunks)
out vec4 fragColor;
void main() {
    if (vFade < Dither(gl_FragCoord.xy)) discard;
    vec3 albedo = uColorOverride.a > 0.0 ? uColorOverride.rgb : vColor;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    vec3 n = FacingNormal(normalize(vNormal), v);
    float shadow = SunShadow(vWorldPosition, n);
    // Foliage passes some light through: never fully dark on the shaded side.
    vec3 color = albedo * (AmbientAt(n) + uSunColor * (SunFacing(n) * 0.8 + 0.2) * shadow);
    fragColor = vec4(Fogged(color, vWorldPosition), 1.0);
}
)";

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

const char* const kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform float uTime;
uniform float uWave;
out vec3 vWorldPosition;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    world.y += uWave * 0.03 * (sin(world.x * 0.9 + uTime * 1.7) + sin(world.z * 1.3 - uTime * 1.3));
    vWorldPosition = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

const char* const kWaterFragment = R"(
in vec3 vWorldPosition;
uniform float uTime;
uniform float uWave;
uniform vec3 uShallow;
uniform vec3 uDeep;
uniform float uReflection;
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
    vec3 body = mix(uShallow, uDeep, clamp(0.35 + d / 120.0, 0.0, 1.0));
    float shadow = SunShadow(vWorldPosition, vec3(0.0, 1.0, 0.0));
    vec3 color = body * (AmbientAt(n) + uSunColor * 0.5 * shadow);
    color = mix(color, SkyReflection(n, v), fresnel * (0.35 + 0.6 * uReflection));
    color += uSunColor * SunHighlight(n, v, 220.0) * 2.5 * shadow;
    float alpha = mix(0.78, 0.95, fresnel);
    fragColor = vec4(Fogged(color, vWorldPosition), alpha);
}
)";

// The view ray is made per corner: with the camera at the origin, the far-plane point's
// homogeneous xyz is linear across the screen, so only its length is left to each pixel.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;  // without the camera's translation
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vRay = far.xyz * sign(far.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
uniform float uSunSize;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    vec3 c = SkyAt(dir);
    if (uFog != 0) c = mix(c, uFogColor, (1.0 - smoothstep(0.0, 0.25, dir.y)) * 0.75);
    float toSun = dot(dir, -uSunDirection);
    if (uSunSize > 0.0) {
        float disc = smoothstep(1.0 - 0.00012 * uSunSize, 1.0 - 0.00006 * uSunSize, toSun);
        float glow = pow(max(toSun, 0.0), 600.0) * 0.6 + pow(max(toSun, 0.0), 24.0) * 0.18;
        c += uSunColor * (glow + disc * 4.0);
    }
    fragColor = vec4(c, 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aPlace;     // xyz position, w size in m
layout(location = 1) in vec4 aColor;     // rgba
layout(location = 2) in vec4 aMotion;    // xyz velocity, w spin 0..1
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraForward;
out vec2 vCorner;
out vec4 vColor;
out float vSpin;
out vec3 vWorldPosition;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vCorner = corner;
    vColor = aColor;
    bool stretch = aMotion.w >= 2.0;  // the spin carries the emitter's stretch flag
    vSpin = fract(aMotion.w);
    float a = vSpin * 6.2831853;
    vec3 right = uCameraRight, up = uCameraUp;
    vec2 c = corner;
    if (stretch) {
        vec3 vel = aMotion.xyz - dot(aMotion.xyz, uCameraForward) * uCameraForward;
        float speed = length(vel);
        if (speed > 0.01) {
            up = vel / speed;
            right = normalize(cross(uCameraForward, up));
            c.y *= 1.0 + speed * 0.12 / max(aPlace.w, 0.01);
        }
    } else {
        c = vec2(cos(a) * c.x - sin(a) * c.y, sin(a) * c.x + cos(a) * c.y);
    }
    vec3 world = aPlace.xyz + (right * c.x + up * c.y) * aPlace.w * 0.5;
    vWorldPosition = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vSpin;
in vec3 vWorldPosition;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r >= 1.0) discard;
    // A soft puff: round fall-off with a little lumpiness that differs per particle.
    float lumps = 0.85 + 0.15 * sin(vCorner.x * 5.0 + vSpin * 17.0) * sin(vCorner.y * 4.0 - vSpin * 11.0);
    float a = vColor.a * (1.0 - smoothstep(0.25, 1.0, r)) * lumps;
    vec3 c = vColor.rgb;
    if (uAdditive == 0) {
        c *= AmbientAt(vec3(0.0, 1.0, 0.0)) + uSunColor * 0.6;
        c = Fogged(c, vWorldPosition);
        fragColor = vec4(c, a);
    } else {
        fragColor = vec4(c * a * 1.5, a);
    }
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) *
                                          vec4(aPosition, 1.0));
}
)";

const char* const kShadowInstancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aPlace;
layout(location = 3) in vec4 aTint;
uniform mat4 uLightViewProjection;
void main() {
    float c = cos(aTint.a), s = sin(aTint.a);
    vec3 p = aPosition * aPlace.w;
    vec3 world = aPlace.xyz + vec3(c * p.x + s * p.z, p.y, -s * p.x + c * p.z);
    gl_Position = uLightViewProjection * vec4(world, 1.0);
}
)";

const char* const kShadowFragment = R"(
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const kScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBrightFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = vec3(0.0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            vec3 s = texture(uImage, vUv + (vec2(float(x), float(y)) - 0.5) * uTexel * 2.0).rgb;
            float bright = max(max(s.r, s.g), s.b);
            c += s * smoothstep(uThreshold, uThreshold + 0.15, bright);
        }
    fragColor = vec4(c * 0.25, 1.0);
}
)";

const char* const kBlurFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;  // one texel along the blur direction
out vec4 fragColor;
void main() {
    vec3 c = texture(uImage, vUv).rgb * 0.227;
    c += texture(uImage, vUv + uStep * 1.385).rgb * 0.316;
    c += texture(uImage, vUv - uStep * 1.385).rgb * 0.316;
    c += texture(uImage, vUv + uStep * 3.231).rgb * 0.070;
    c += texture(uImage, vUv - uStep * 3.231).rgb * 0.070;
    fragColor = vec4(c, 1.0);
}
)";

const char* const kCompositeFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uImage;
uniform sampler2D uBloom;
uniform int uGrade;  // 0: copy only
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uFilter;
uniform float uBloomIntensity;
uniform float uVignette;
out vec4 fragColor;
void main() {
    vec3 c = texture(uImage, vUv).rgb;
    if (uGrade != 0) {
        c += texture(uBloom, vUv).rgb * uBloomIntensity;
        c *= uExposure * uFilter;
        c = (c - 0.5) * uContrast + 0.5;
        float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(grey), c, uSaturation);
        vec2 q = vUv - 0.5;
        c *= 1.0 - uVignette * smoothstep(0.2, 0.75, dot(q, q) * 2.0);
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace dustrun::shaders
