#pragma once
// The frame-time readout that F3 toggles: frames per second and frame time over the last second,
// the worst frame in it, and where the scene renderer's time went. Drawn inside an ImGui frame,
// over everything else.
namespace dustrun {

class FrameTimes;
struct RenderStats;

void DrawFrameOverlay(const FrameTimes& times, const RenderStats& render);

}  // namespace dustrun
