#pragma once
// The shader of every primitive: directional lights, ambient light and linear distance fog.
namespace dustrun {

constexpr int kMaxLights = 4;  // directional lights drawn at once; keep in step with the source

extern const char* const kLitVertexShader;
extern const char* const kLitFragmentShader;

}  // namespace dustrun
