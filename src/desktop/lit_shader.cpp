/*
 * Shades a mesh in one pass: the vertex shader hands world position and normal to the fragment
 * shader, which sums the lights and then fades the result into fog.
 */
#include "desktop/lit_shader.h"

namespace dustrun {

// The source has no #version line; one must go in front of it, since layout and in need it.
const char* const kLitVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Fog clears linearly: with start 50 and end 150, a point at distance 100 keeps half its colour.
// The max with 0.001 avoids dividing by zero when both are equal.
const char* const kLitFragmentShader = R"(
precision highp float;

in vec3 vWorldPosition;
in vec3 vNormal;

uniform vec3 uColor;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];  // the way the light travels, unit
uniform vec3 uLightColor[4];      // colour times intensity
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;

out vec4 fragColor;

void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) break;
        light += uLightColor[i] * max(dot(n, -uLightDirection[i]), 0.0);
    }
    vec3 color = uColor * light;
    if (uFog != 0) {
        float d = distance(vWorldPosition, uCameraPosition);
        float clear = clamp((uFogEnd - d) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
        color = mix(uFogColor, color, clear);
    }
    fragColor = vec4(color, 1.0);
}
)";

}  // namespace dustrun
