/*
 * Forwards each request to the engine, scene or component that holds the setting and keeps no
 * state of its own. The terrain and the reflection probe may be null, in which case the call does
 * nothing.
 */
#include "platform/services/level_platform.h"

#include "platform/audio/audio_engine.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/render/graphics_settings.h"
#include "platform/render/render_world.h"
#include "platform/render/terrain.h"

namespace dustrun::levelplatform {

void SetTargetFrameRate(Engine& engine, int fps) { engine.targetFrameRate = fps; }

void RequestResolution(Engine& engine, int width, int height) {
    DisplaySettings& display = engine.graphics().display;
    display.SetResolution(width, height, engine.screenWidth, engine.screenHeight);
    // Full screen is switched on whatever the mode was before, so this call cannot give a windowed
    // size.
    display.fullScreen = true;
}

void SetQualityLevel(Engine& engine, int level) {
    engine.graphics().quality.SetQualityLevel(level, true);
}

void SetFog(Scene& scene, bool on) { scene.System<RenderWorld>().SetFog(on); }

void SetTerrainDetail(Terrain* terrain, float detailDensity, float treeDistance) {
    if (!terrain) return;
    // Both values are set before the one Flush, so it sees the new pair together.
    terrain->detailObjectDensity = detailDensity;
    terrain->treeDistance = treeDistance;
    terrain->Flush();
}

void SetReflections(Component* probe, bool on) {
    if (probe) probe->SetEnabled(on);
}

void SetListenerPaused(Engine& engine, bool paused) { engine.audio().SetPaused(paused); }

// Requests add up: two calls raise the counter by two.
void Vibrate(Engine& engine) { engine.input().vibrateRequests += 1; }

}  // namespace dustrun::levelplatform
