#pragma once
// A view into the scene. The renderer draws through the active, enabled camera of highest depth.
// The camera looks along its object's forward (+z), with +y up and +x to the right.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;      // m
    float farClip = 1000.0f;    // m
    float depth = 0.0f;         // the highest depth among live cameras is the one drawn

    // World to view space; the view keeps the world's handedness (+z ahead).
    Mat4 ViewMatrix() const;
    // View to clip space with depth -1..1 at the near and far clips; aspect is width / height.
    Mat4 ProjectionMatrix(float aspect) const;

    void OnStartRunning() override;
    void OnStopRunning() override;
};

}  // namespace dustrun
