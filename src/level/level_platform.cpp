/*
 * Applies the level's display and device requests to the engine or the scene. Frame rate, fog,
 * reflections and vibration change state; the other calls take their arguments and leave
 * everything as it is.
 */
#include "level/level_platform.h"

#include "platform/core/component.h"
#include "platform/engine/engine.h"
#include "platform/core/scene.h"
#include "platform/render/render_settings.h"

namespace dustrun::levelplatform {

void SetTargetFrameRate(Engine& engine, int fps) { engine.targetFrameRate = fps; }

void RequestResolution(Engine& engine, int width, int height) {
    (void)engine;
    (void)width;
    (void)height;
}

void SetQualityLevel(Engine& engine, int level) {
    (void)engine;
    (void)level;
}

void SetFog(Scene& scene, bool on) {
    // A scene without RenderSettings keeps its fog as it is.
    if (auto* settings = scene.FindObjectOfType<RenderSettings>()) settings->fog = on;
}

void SetTerrainDetail(Terrain* terrain, float detailDensity, float treeDistance) {
    (void)terrain;
    (void)detailDensity;
    (void)treeDistance;
}

void SetReflections(Component* probe, bool on) {
    if (probe) probe->SetEnabled(on);
}

void SetListenerPaused(Engine& engine, bool paused) {
    (void)engine;
    (void)paused;
}

// Adds to a count, so several requests in one frame are all kept.
void Vibrate(Engine& engine) { engine.input().vibrateRequests += 1; }

}  // namespace dustrun::levelplatform
