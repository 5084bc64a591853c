#pragma once
// A piece of road or pad laid as a box: a rectangle centred on its object, sizeX by sizeZ in the
// object's space (scaled with it, so the default covers a unit box mesh), turned with it. Grass
// tufts, stones and trees do not grow on it. A loose piece (packed dirt, gravel) throws dust in
// its colour where a sealed one makes tyre smoke.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class RoadPiece : public Component {
  public:
    // ---- designer ----
    float sizeX = 1.0f;  // along the object's x, object units (m before scaling)
    float sizeZ = 1.0f;  // along the object's z, object units
    bool loose = false;  // dirt or gravel rather than asphalt or concrete
    Vec3 color{0.5f};    // RGB 0..1 of the surface, for the dust a loose one throws

    void OnStartRunning() override;
    void OnStopRunning() override;
};

}  // namespace dustrun
