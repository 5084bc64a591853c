#pragma once
// The scene's GLSL, kept valid as both 330 core and ES 300 (the version line is put in front by
// ShaderProgram). Every lit fragment shader starts with kLightingChunk: sun with a filtered
// shadow map, a sky-and-ground ambient, an optional sky reflection and distance fog. Defined in
// scene_shaders.cpp (lighting, meshes), ground_shaders.cpp and effect_shaders.cpp.
namespace dustrun::shaders {

extern const char* const kLightingChunk;

extern const char* const kObjectVertex;     // MeshRenderers, instanced: pose and surface
extern const char* const kObjectFragment;   // paint, highlight, reflection, glow
extern const char* const kInstancedVertex;  // trees and detail objects, one instance each
extern const char* const kInstancedFragment;
extern const char* const kTerrainVertex;
extern const char* const kTerrainFragment;  // layers by height and slope, detail layer
extern const char* const kRibbonVertex;     // roads and skid marks
extern const char* const kRibbonFragment;
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
extern const char* const kSkyVertex;  // a full-screen triangle at the far plane
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;  // camera-facing quads from per-particle data
extern const char* const kParticleFragment;
extern const char* const kShadowVertex;  // depth only, instanced MeshRenderers
extern const char* const kShadowInstancedVertex;
extern const char* const kShadowFragment;
extern const char* const kScreenVertex;  // full-screen passes
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;

}  // namespace dustrun::shaders
