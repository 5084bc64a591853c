/*
 * Plays a recorded run's steps back into a car. Attach adds the component to the car, fills its
 * fields and takes the car over; PhysicsStep then picks the record for the current step, and
 * OnDestroy hands the car back.
 */
#include "replay/replay_driver.h"

#include "platform/core/kept_heap.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "replay/replay_file.h"
#include "vehicle/car_controller.h"
#include "vehicle/helpscript.h"

namespace dustrun {

ReplayDriver* ReplayDriver::Attach(CarController& car, helpscript* help, const ReplayRun& run,
                                   std::int64_t firstStep) {
    // No scene names it; it is registered when first needed, as the autopilot's parts are.
    TypeRegistry& r = TypeRegistry::Global();
    if (!r.Find(typeid(ReplayDriver))) {
        KeptHeap::Outside outside;  // the registry outlives any kept heap
        r.AddComponentType<ReplayDriver>("ReplayDriver");
    }
    auto* driver = car.object().Add<ReplayDriver>();
    driver->run = &run;
    driver->car = &car;
    driver->help = help;
    driver->firstStep = firstStep;
    car.TakeOver(*driver);
    return driver;
}

void ReplayDriver::PhysicsStep() {
    if (!run || !car) return;
    // Steps since the level began index the records directly: a firstStep of 500 and a count of
    // 503 give record 3. Outside the recording nothing is driven.
    const std::int64_t i = scene().time().fixedStepCount - firstStep;
    if (i < 0 || i >= static_cast<std::int64_t>(run->steps.size())) return;
    const ReplayStep& s = run->steps[static_cast<std::size_t>(i)];
    // Without the flag Drive is not called at all, which differs from driving with zeros.
    if (s.flags & kStepDriven) car->Drive(*this, s.input);
    if ((s.flags & kStepResetPressed) && help) help->carReset();
}

void ReplayDriver::OnDestroy() {
    if (car) car->HandBack(*this);
}

}  // namespace dustrun
