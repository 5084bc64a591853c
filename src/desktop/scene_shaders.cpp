// The lighting every lit program shares, and the GLSL of the scene meshes and of the trees and
// detail objects.
#include "desktop/scene_shaders.h"

namespace dustrun::shaders {

// Goes in front of a fragment shader and needs SHADOW_SIDE defined before it; SunSide's
// derivatives exist only in that stage. Its highp default also lets uCameraPosition be shared with
// kInstancedVertex, as ES 300 wants equal precision in both stages. With SHADOW_SIDE 3, SunShadow
// averages 9 taps at -1.2, 0 and 1.2 texels, so reach is 2.2. Shadows fade out over the outer
// twelfth of the map. With fog from 100 to 300 m, a point at 250 m keeps a quarter of its colour;
// the 0.001 floor avoids dividing by zero when start and end coincide.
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
uniform float uShadowTexel;   // one texel in texture coordinates
uniform vec2 uShadowScale;    // m a texel spans; shadow-map depth per m along the sunlight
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
    // The filter reads the map this many texels round the point (taps 1.2 apart, each a 2 x 2
    // blend). Stepping out along the normal by that much of a texel, the more the sun grazes,
    // keeps every tap in front of the surface itself, so a surface never shadows itself; the
    // step is a few centimetres, too little to lift a shadow off the foot of its caster.
    const float reach = 0.6 * float(SHADOW_SIDE - 1) + 1.0;
    float facing = clamp(dot(n, -uSunDirection), -1.0, 1.0);
    float grazing = sqrt(1.0 - facing * facing);
    vec3 lifted = worldPos + n * (uShadowScale.x * (0.25 + 0.5 * reach * grazing));
    vec4 p = uShadowMatrix * vec4(lifted, 1.0);
    vec3 s = p.xyz / p.w;
    s.z -= uShadowScale.y * 0.02;  // and 2 cm toward the sun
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

// 1 where the surface's own face turns to the sun, 0 where it turns away. Closed meshes cast by
// their far faces, so a face turned away from the sun meets its own depth in the map; the
// smoothed normal may still call it lit there, and the comparison would dot it. Such a face
// lies in its mesh's shadow anyway. v: unit, to the eye.
float SunSide(vec3 worldPos, vec3 v) {
    vec3 face = normalize(cross(dFdx(worldPos), dFdy(worldPos)));
    face = dot(face, v) < 0.0 ? -face : face;
    return smoothstep(0.0, 0.3, dot(face, -uSunDirection));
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
layout(location = 9) in vec4 aSurface;  // smoothness, emission, reflection, alpha
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
flat out vec3 vColor;
flat out vec4 vSurface;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vColor = vec3(aNormal0.w, aNormal1.w, aNormal2.w);
    vSurface = aSurface;
    gl_Position = uViewProjection * world;
}
)";

// With SHINY defined, the sun's highlight and the sky's reflection too (smooth surfaces only:
// a software rasteriser pays for a branch's both sides).
const char* const kObjectFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
flat in vec3 vColor;
flat in vec4 vSurface;  // smoothness, emission, reflection (0 none .. 1 full, from a probe), alpha
out vec4 fragColor;
void main() {
    float smoothness = vSurface.x, emission = vSurface.y, reflection = vSurface.z;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    vec3 n = FacingNormal(normalize(vNormal), v);
    float shadow = SunShadow(vWorldPosition, n) * SunSide(vWorldPosition, v);
    vec3 color = Lit(vColor, vWorldPosition, n, shadow);
#if defined(GLASS)
    {
        // Car glass: a tinted pane over a dark cabin, lit a little through the glass, with the
        // surroundings mirrored in it more toward the edges (Fresnel) and the sun's glint. A
        // reflection probe over the car strengthens the mirror; without one the sky still shows.
        float fresnel = 0.04 + 0.96 * pow(Grazing(n, v), 5.0);
        vec3 cabin = vColor * (AmbientAt(vec3(0.0, 1.0, 0.0)) * 0.55 + uSunColor * 0.25 * shadow);
        cabin *= mix(1.0, 0.55, clamp(-v.y * 2.0 + 0.5, 0.0, 1.0));  // seats darker below
        // Curved panes blur what they mirror: the sky leans toward its horizon's brightness,
        // and under a dark sky (indoors) the room's own light still shows.
        vec3 r = reflect(-v, n);
        vec3 mirrored = max(mix(SkyAt(r), uHorizonColor, 0.35), AmbientAt(r) * 1.3);
        mirrored *= mix(1.0, 0.6, clamp(-r.y, 0.0, 1.0));
        float strength = mix(0.75, 1.0, clamp(reflection, 0.0, 1.0));
        color = mix(cabin, mirrored, clamp((0.45 + 0.55 * fresnel) * strength, 0.0, 0.92));
        float glint = SunHighlight(n, v, 300.0) * 6.0 + SunHighlight(n, v, 24.0) * 0.3;
        color += uSunColor * glint * shadow;
    }
#elif defined(SHINY)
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
    fragColor = vec4(Fogged(color, vWorldPosition), vSurface.w);
}
)";

// The two instance attributes match what CullTrees and ScatterDetail write: position with scale,
// then colour with yaw. Scale is uniform, so turning the normal by the same yaw is enough. Sway
// grows with height above the instance's origin, so the foot stays put and a point 5 m up moves at
// most 0.1 m; the x position shifts the phase so neighbours don't move as one. Fade is measured
// from the instance's place, not the vertex, so a whole tree shares one value. With an end of 100
// m and a width of 20 m it is 1 up to 80 m, 0.5 at 90 m and 0 from 100 m.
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

// Needs kLightingChunk in front for its precision, uniforms and functions. Fading discards pixels
// instead of blending them, so instances can write depth and be drawn in any order. Dither's
// thresholds start at 0.03 and stay below 0.7 over a 4 x 4 pixel pattern: a fade of 0 discards
// every pixel, 0.4 keeps 8 of the 16, and 1 keeps them all. The normal is turned toward the eye
// before lighting, so thin leaves and blades seen from behind are shaded on the visible side. An
// override colour with alpha 0 leaves the instance's tint in use.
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
    float shadow = SunShadow(vWorldPosition, n) * SunSide(vWorldPosition, v);
    // Foliage passes some light through: never fully dark on the shaded side.
    vec3 color = albedo * (AmbientAt(n) + uSunColor * (SunFacing(n) * 0.8 + 0.2) * shadow);
    fragColor = vec4(Fogged(color, vWorldPosition), 1.0);
}
)";

}  // namespace dustrun::shaders
