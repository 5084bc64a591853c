#pragma once
// The engine's graphics services, shared across scenes and reached from a component through
// engine().graphics(): the quality levels and the display. What belongs to one scene lives in
// that scene: fog (RenderSettings, switched through RenderWorld::SetFog), reflection captures
// (ReflectionProbe components, switched by their enabled flag), the post-processing volume
// (PostProcessVolume) and the terrain's detail density, tree distance and heightmap pixel error
// (fields of Terrain, applied by Terrain::Flush). The frame-rate target is
// Engine::targetFrameRate.
#include "platform/render/display_settings.h"
#include "platform/render/quality_levels.h"
#include "platform/render/window_preferences.h"

namespace dustrun {

struct GraphicsSettings {
    QualitySettings quality;
    DisplaySettings display;
    WindowPreferences window;
};

}  // namespace dustrun
