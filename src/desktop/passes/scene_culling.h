#pragma once
// Chooses what a frame draws, before any GL call: the camera and sun, where the shadow map lies
// (and whether last frame's may be kept), the scene meshes in view and in the shadow's reach
// at their levels of detail, the terrain chunks in view, and the trees and detail objects near
// the camera.
namespace dustrun {

struct FrameState;
struct RenderContext;

// Needs f's world, settings, quality, camera and image size.
void CullScene(RenderContext& c, FrameState& f);

}  // namespace dustrun
