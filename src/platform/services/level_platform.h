#pragma once
// The engine services the level controller and the drift map switch at start-up, in one place:
// display, quality, fog, terrain detail, reflections, the audio listener and vibration.
namespace dustrun {

class Component;
class Engine;
class Scene;
class Terrain;

namespace levelplatform {

void SetTargetFrameRate(Engine& engine, int fps);
// Asks for a full-screen resolution; the platform decides what a 0 x 0 request means.
void RequestResolution(Engine& engine, int width, int height);
void SetQualityLevel(Engine& engine, int level);
void SetFog(Scene& scene, bool on);
void SetTerrainDetail(Terrain* terrain, float detailDensity, float treeDistance);
void SetReflections(Component* probe, bool on);
void SetListenerPaused(Engine& engine, bool paused);
void Vibrate(Engine& engine);

}  // namespace levelplatform
}  // namespace dustrun
