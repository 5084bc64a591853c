#pragma once
// The driver of a replayed car: hands the recorded input of each physics step to Move through
// the driver seam (it takes the car over from the player's input and hands it back when it goes),
// and presses reset where the recording pressed it during a step.
#include <cstdint>

#include "platform/core/component.h"

namespace dustrun {

class CarController;
class helpscript;
struct ReplayRun;

class ReplayDriver : public Component {
  public:
    const ReplayRun* run = nullptr;  // outlives the driver
    Ref<CarController> car;
    Ref<helpscript> help;
    std::int64_t firstStep = 0;  // GameTime::fixedStepCount as the level began

    // Takes `car` over and registers the type when needed; the driver lives on the car.
    static ReplayDriver* Attach(CarController& car, helpscript* help, const ReplayRun& run,
                                std::int64_t firstStep);

    void PhysicsStep() override;
    void OnDestroy() override;
};

}  // namespace dustrun
