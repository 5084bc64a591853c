#pragma once
// One physics step's inputs for CarController::Move, as the car's driver fills them.
namespace dustrun {

struct DriveInput {
    // Steering units depend on the car's m_MaximumSteerAngle: the player's cars take degree-like
    // units (+-25 full lock, steer angle 1 degree per unit), the opponents +-1 (25 degrees per
    // unit). Negative steers left.
    float steering = 0.0f;
    float accel = 0.0f;      // throttle 0..1 (the AI passes its signed throttle)
    float footbrake = 0.0f;  // -1 full brake .. 0; positive counts as 0
    float handbrake = 0.0f;  // 0..1
};

}  // namespace dustrun
