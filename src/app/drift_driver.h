#pragma once
// The autopilot's drift driver: on top of the AI driver's line round the drift circle it
// kicks the tail out with the handbrake once the car is up to speed, holds the slide on the
// throttle while the AI steers back toward its target (the counter-steer), and lets the car
// grip again for a moment between slides, since the drift map pays a slide when it ends.
#include "platform/core/component.h"

namespace dustrun {

class CarAIControl;
class CarController;
class RouteJoin;

class DriftDriver : public Component {
  public:
    // ---- set by whoever attaches it ----
    Ref<CarAIControl> ai;  // decides the line; its own `go` stays off
    Ref<CarController> car;
    Ref<RouteJoin> join;        // no slide before the car is on the circle
    float turn = -1.0f;         // the way the circle turns: -1 left, +1 right
    float entrySpeed = 38.0f;   // mph the car is brought up to and from which a slide starts
    float kickSeconds = 1.2f;   // s of handbrake at most to start one
    float kickThrottle = 0.5f;  // throttle, 0..1, while the handbrake kicks
    float holdSeconds = 2.0f;   // s a slide is held before the car is let grip
    float holdThrottle = 0.5f;  // throttle, 0..1, while a slide is held
    float gripSeconds = 1.5f;   // s of grip at least between two slides
    static constexpr float kSlipDrifting = 0.3f;  // rad of rear-wheel slip that counts as a drift

    enum class Phase { Grip, Kick, Hold };
    Phase phase() const { return phase_; }
    int slides() const { return slides_; }  // slides started

    void PhysicsStep() override;

  private:
    float RearSlip() const;  // rad, the watched rear wheel's sideways slip; 0 in the air
    float OffLine() const;   // m from the route's progress point, seen from above

    Phase phase_ = Phase::Grip;
    float phaseTime_ = 0.0f;  // s in the current phase
    int slides_ = 0;
};

}  // namespace dustrun
