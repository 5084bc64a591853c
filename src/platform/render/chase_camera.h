#pragma once
// Follows a target from behind and above. The camera's offset from the target eases toward where
// it should be, so the view swings round smoothly in a turn, yet a fast car never leaves it
// behind. Only the target's heading counts, not its pitch or roll, so a bouncing car does not
// shake the view. With lookBack it sits ahead of the target looking back over it: the rear view.
//
// The camera's object may be a child of the target (as in a car template): the pose is set in
// world space every frame, so the parent's motion adds nothing.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class ChaseCamera : public Component {
  public:
    // ---- designer ----
    Ref<SceneObject> target;        // the followed object; the parent object when null
    float distance = 6.0f;          // from the target along its level heading, m, + behind it
    float height = 2.2f;            // camera above the target's origin, m, + up
    float lookHeight = 1.0f;        // aim point above the target's origin, m, + up
    float positionDamping = 5.0f;   // easing rate of the offset, 1/game-second, <= 0 snaps
    float rotationDamping = 10.0f;  // easing rate of the view direction, 1/game-second, <= 0 snaps
    bool lookBack = false;          // ahead of the target, facing back over it

    // The pose the camera eases toward, world space; false without a target.
    bool DesiredPose(Vec3& position, Quat& rotation) const;
    // Jumps to the desired pose (when switched on, so it never swoops in from a stale pose).
    void Snap();

    void OnStartRunning() override;
    void AfterUpdate() override;

  private:
    const SceneObject* Target() const;

    Vec3 offset_{0.0f};  // camera minus target position, world, m
    Quat rotation_{1, 0, 0, 0};
    Vec3 heading_{0, 0, 1};  // last usable level heading of the target
    bool placed_ = false;
};

}  // namespace dustrun
