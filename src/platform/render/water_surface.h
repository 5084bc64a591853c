#pragma once
// The visible top of a body of water: a rectangle centred on its object, level with it,
// drawn with moving ripples, the sky mirrored at grazing angles (with an environment
// reflection probe), and colour that deepens and fogs with distance. Where a terrain lies under
// it, the water pales and thins out toward the shore over the last `shoreDepth` of depth.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class TypeRegistry;

class WaterSurface : public Component {
  public:
    // ---- designer ----
    float sizeX = 20.0f;                  // m along the object's x
    float sizeZ = 20.0f;                  // m along the object's z
    Vec3 color{0.16f, 0.38f, 0.46f};      // shallow water, RGB 0..1
    Vec3 deepColor{0.04f, 0.16f, 0.24f};  // seen from far or straight down, RGB 0..1
    float waveScale = 1.0f;               // ripple size and strength, 0 calm
    float waveSpeed = 1.0f;               // ripple speed factor
    float shoreDepth = 0.8f;              // m of depth over which it fades out at a shore, 0 none

    void OnStartRunning() override;
    void OnStopRunning() override;
};

void RegisterWaterTypes(TypeRegistry& registry);

}  // namespace dustrun
