/*
 * Lets a scenario hold driving inputs on a named car. HoldDrive reads them from JSON into the
 * context, and ApplyHeldDrive passes them to a ScenarioDriver on the car, which feeds them to the
 * CarController at each physics step until the car is handed back. As the inputs live in the
 * context and not only on the car, ApplyHeldDrive can be called again to put them on the car found
 * in the current scene.
 */
#include "app/scenario_drive.h"

#include "platform/core/kept_heap.h"
#include "platform/core/scene.h"
#include "vehicle/car_controller.h"

namespace dustrun {
namespace {

// The scenario as the car's driver: takes the car over from its own driver (the player's input
// or the AI) so that only the held inputs reach Move, once per physics step.
class ScenarioDriver : public Component {
  public:
    // May be called again while already holding: the new inputs replace the old ones for the
    // following physics steps.
    void Hold(const HeldDrive& held) {
        inputs_ = {held.steer, held.accel, held.brake, held.handbrake};
        holding_ = true;
        if (auto* car = Find<CarController>()) car->TakeOver(*this);
    }
    void HandBack() {
        // Stops the feeding first. The component stays on the car, ready for a later Hold.
        holding_ = false;
        if (auto* car = Find<CarController>()) car->HandBack(*this);
    }
    void PhysicsStep() override {
        if (!holding_) return;
        if (auto* car = Find<CarController>()) car->Drive(*this, inputs_);
    }
    void OnDestroy() override { HandBack(); }

  private:
    DriveInput inputs_;
    bool holding_ = false;
};

const TypeInfo& DriverType() {
    TypeRegistry& r = TypeRegistry::Global();
    // The type is registered on first use only; later calls find it.
    if (const TypeInfo* t = r.Find(typeid(ScenarioDriver))) return *t;
    KeptHeap::Outside outside;  // the registry outlives any kept heap
    r.AddComponentType<ScenarioDriver>("ScenarioDriver");
    return r.Get<ScenarioDriver>();
}

}  // namespace

std::string HoldDrive(ScenarioContext& ctx, const Json& d) {
    if (!d.is_object())
        return "expected {\"steer\", \"accel\", \"brake\", \"handbrake\"} or {\"handback\": true}";
    bool handback = false;
    // Inputs that are not named keep their held values: {"steer": 0.5} followed by {"accel": 1}
    // holds both.
    for (auto& [key, value] : d.items()) {
        if (key == "car") {
            if (!value.is_string()) return "expected an object name for drive.car";
            ctx.car = value.get<std::string>();
            continue;
        }
        if (key == "handback") {
            if (!value.is_boolean()) return "expected true or false for drive.handback";
            handback = value.get<bool>();
            continue;
        }
        if (!value.is_number()) return "expected a number for drive." + key;
        float v = codec::ReadFloat(value);  // 1e300 would not fit a float
        if (key == "steer")
            ctx.drive.steer = v;
        else if (key == "accel")
            ctx.drive.accel = v;
        else if (key == "brake")
            ctx.drive.brake = v;
        else if (key == "handbrake")
            ctx.drive.handbrake = v;
        else
            return "unknown drive input \"" + key + "\"";
    }
    Scene* scene = ctx.engine.scenes().current();
    SceneObject* car = scene->Find(ctx.car);
    if (!car)
        return "expected a car \"" + ctx.car + "\" in scene " + scene->name() + ", found none";
    if (!car->Find<CarController>())
        return "expected a CarController on \"" + ctx.car + "\", found none";
    if (handback) {
        // The car's own driver drives again; the held inputs are forgotten.
        if (auto* driver = car->Find<ScenarioDriver>()) driver->HandBack();
        // Inputs given in the same object as a true handback are dropped too.
        ctx.drive = HeldDrive{};
        return "";
    }
    ctx.drive.active = true;
    // Applied at once, so the car is taken over before its next physics step.
    ApplyHeldDrive(ctx);
    return "";
}

void ApplyHeldDrive(ScenarioContext& ctx) {
    if (!ctx.drive.active) return;
    Scene* scene = ctx.engine.scenes().current();
    SceneObject* car = scene ? scene->Find(ctx.car) : nullptr;
    // A missing scene, car or controller is no error here; the drive stays active in the context
    // for a later call.
    if (!car || !car->Find<CarController>()) return;
    auto* driver = car->Find<ScenarioDriver>();
    // A driver already on the car is used again, so repeated calls do not pile up components.
    if (!driver) driver = static_cast<ScenarioDriver*>(car->Add(DriverType()));
    driver->Hold(ctx.drive);
}

}  // namespace dustrun
