// The GLSL of the sky, particles, the shadow map and the full-screen post-processing passes.
#include "desktop/scene_shaders.h"

namespace dustrun::shaders {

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

// Body only: the text joined in front of it has to declare SkyAt, uFog, uFogColor, uSunDirection
// and uSunColor. Fog covers 75% of the sky at the horizon and is gone at dir.y = 0.25. uSunSize of
// 0 turns off the glow as well as the disc. At size 1 the disc is full within about 0.6 degrees of
// the sun's centre and fades out by about 0.9.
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

// Vertex ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1), (1,1), the order of a triangle
// strip. A spin of 0.25 turns the quad a quarter turn; 2.25 keeps vSpin at 0.25 but selects
// stretching along the velocity as seen on screen. A 0.5 m particle at 10 m/s becomes 1 + 10 *
// 0.12 / 0.5 = 3.4 times as long. Below 0.01 m/s there is no direction to divide out, so the quad
// stays upright.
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

// The discard trims the quad to its inscribed circle. Additive particles skip light and fog, and
// their colour is already multiplied by alpha, while the lit branch leaves that to the blending;
// the blend state has to suit the value of uAdditive.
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

// Each instance brings its model matrix as four columns at locations 2 to 5, the layout
// GpuMesh::DrawInstancedFrom sets up with four vec4s. Location 1, the normal, goes unread.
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

// Here an instance is just two vec4s: aPlace holds position and uniform scale, and aTint.a is a
// turn about Y in radians. A quarter turn takes +X to -Z. The visible pass must place instances by
// the same formula, or shadows come away from their objects.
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

// ShadowTarget has no colour image, so this output goes nowhere and only depth is kept. GLSL ES
// still wants a fragment stage, and a float precision in it.
const char* const kShadowFragment = R"(
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex buffer: ids 0, 1, 2 give the clip points (-1,-1), (3,-1), (-1,3), one triangle
// that overhangs the screen. Across the visible part vUv runs from 0 to 1.
const char* const kScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four taps one texel out on each diagonal are thresholded before averaging, so dim neighbours add
// nothing. With uThreshold 0.8, a brightness of 0.8 gives 0, 0.875 half and 0.95 all of the
// sample. The strongest channel decides, so a pure red light can pass too.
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

// One direction of a separable blur; run it once across and once down. The offsets fall between
// texels so that linear filtering blends two per fetch, and five fetches cover nine texels. With
// nearest filtering the weights would be wrong. They add up to 0.999, which keeps the brightness.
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

// The order matters: bloom is added first so that exposure and grading act on it too. Contrast
// pivots on 0.5, so 1.2 takes 0.75 to 0.8, and it can push values below 0, which the final clamp
// catches. The vignette measure is 0 at the centre and 1 in the corners, where the image darkens
// by the full uVignette.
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
