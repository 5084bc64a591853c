#include "app/scenario_drive.h"

#include "platform/core/scene.h"
#include "vehicle/car_controller.h"

namespace dustrun {
namespace {

// Calls Move once per physics step with the held inputs, as a driver component would.
class ScenarioDriver : public Component {
  public:
    HeldDrive inputs;
    void FixedUpdate() override {
        if (auto* car = GetComponent<CarController>())
            car->Move(inputs.steer, inputs.accel, inputs.brake, inputs.handbrake);
    }
};

const TypeInfo& DriverType() {
    TypeRegistry& r = TypeRegistry::Global();
    if (const TypeInfo* t = r.Find(typeid(ScenarioDriver))) return *t;
    r.AddComponent<ScenarioDriver>("ScenarioDriver");
    return r.Get<ScenarioDriver>();
}

}  // namespace

std::string HoldDrive(ScenarioContext& ctx, const Json& d) {
    if (!d.is_object()) return "expected {\"steer\", \"accel\", \"brake\", \"handbrake\"}";
    for (auto& [key, value] : d.items()) {
        if (key == "car") {
            ctx.car = value.get<std::string>();
            continue;
        }
        if (!value.is_number()) return "expected a number for drive." + key;
        float v = value.get<float>();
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
    if (!car->GetComponent<CarController>())
        return "expected a CarController on \"" + ctx.car + "\", found none";
    ctx.drive.active = true;
    ApplyHeldDrive(ctx);
    return "";
}

void ApplyHeldDrive(ScenarioContext& ctx) {
    if (!ctx.drive.active) return;
    Scene* scene = ctx.engine.scenes().current();
    SceneObject* car = scene ? scene->Find(ctx.car) : nullptr;
    if (!car) return;
    auto* driver = car->GetComponent<ScenarioDriver>();
    if (!driver) driver = static_cast<ScenarioDriver*>(car->AddComponent(DriverType()));
    driver->inputs = ctx.drive;
}

}  // namespace dustrun
