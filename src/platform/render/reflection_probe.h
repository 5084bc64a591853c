#pragma once
// A reflection capture. Enabled, it lets the surfaces it covers mirror the sky and the sun:
//   a probe on a car (covers its object and every child) gives the body paint and glass a sky
//   reflection, as the "reflection" setting switches it;
//   a probe with `environment` on covers the level (water, wet shore, and every car without a
//   probe of its own), as the "terref" setting switches it.
// Disabled (the component's enabled flag), it reflects nothing.
#include "platform/core/component.h"

namespace dustrun {

class ReflectionProbe : public Component {
  public:
    // ---- designer ----
    bool environment = false;  // covers the whole level, not only its own object
    float intensity = 1.0f;    // strength of the reflection, 0..1

    void OnStartRunning() override;
    void OnStopRunning() override;
};

}  // namespace dustrun
