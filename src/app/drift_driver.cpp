#include "app/drift_driver.h"

#include <algorithm>
#include <cmath>

#include "ai/car_ai_control.h"
#include "ai/waypoint_progress_tracker.h"
#include "app/route_join.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "vehicle/car_controller.h"

namespace dustrun {

namespace {
constexpr float kSpeedGain = 0.1f;  // throttle per mph short of the entry speed
constexpr float kSlipSpin = 0.7f;   // rad of rear slip past which the throttle is let go
constexpr float kSpinDegrees = 60.0f;
// m off the circle at which a slide is given up: wider, it reaches the cones round the circle.
constexpr float kWide = 6.0f;  // heading this far off the travel: a spin, give it up
}  // namespace

float DriftDriver::RearSlip() const {
    WheelHit hit;  // on the wheel the drift scorer watches
    return car && car->m_Wheels[3]->GetGroundHit(hit) ? hit.sidewaysSlip : 0.0f;
}

float DriftDriver::OffLine() const {
    auto* tracker = Find<WaypointProgressTracker>();
    if (!tracker || !tracker->enabled()) return 0.0f;
    Vec3 gap = tracker->progressPoint().position - transform().position();
    gap.y = 0.0f;
    return glm::length(gap);
}

void DriftDriver::PhysicsStep() {
    if (!ai || !car) return;
    const float now = static_cast<float>(scene().time().Now());
    const float dt = scene().time().fixedDeltaTime;
    DriveInput in = ai->Decide(now);  // the line round the circle
    const bool drifting = std::fabs(RearSlip()) > kSlipDrifting;
    const float speed = car->CurrentSpeed();
    const RigidBody* body = car->Find<RigidBody>();
    const float slide = body && body->speed() > 1.0f
                            ? Angle(car->transform().forward(), body->velocity())
                            : 0.0f;  // degrees between heading and travel
    phaseTime_ += dt;
    float throttle = std::clamp((entrySpeed - speed) * kSpeedGain, 0.0f, 1.0f);
    switch (phase_) {
        case Phase::Grip:
            // On the way to the circle the AI's speed holds: it slows for the turn onto it.
            if (join && !join->joined()) throttle = std::min(throttle, in.accel);
            if (phaseTime_ >= gripSeconds && speed >= entrySpeed * 0.9f &&
                (!join || join->joined())) {
                phase_ = Phase::Kick;
                phaseTime_ = 0.0f;
                ++slides_;
            }
            break;
        case Phase::Kick:
            // Into the turn on the handbrake until the tail has stepped out.
            in.steering = turn;
            in.handbrake = 1.0f;
            throttle = kickThrottle;
            if (drifting || phaseTime_ >= kickSeconds) {
                phase_ = Phase::Hold;
                phaseTime_ = 0.0f;
            }
            break;
        case Phase::Hold: {
            // The AI steers back toward its target, against the slide. A dab of handbrake keeps
            // the tail out while the slip sags; off the throttle when it grows toward a spin.
            const float slip = std::fabs(RearSlip());
            if (slip < kSlipDrifting + 0.05f) in.handbrake = 1.0f;
            throttle = slip > kSlipSpin ? 0.0f : holdThrottle;
            if (phaseTime_ >= holdSeconds || slide > kSpinDegrees || OffLine() > kWide) {
                phase_ = Phase::Grip;
                phaseTime_ = 0.0f;
            }
            break;
        }
    }
    in.accel = in.footbrake = throttle;
    in.steering *= ai->steerUnits;
    car->Drive(*this, in);
}

}  // namespace dustrun
