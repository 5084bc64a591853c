#pragma once
// A reference car on flat ground, built in code over the game's real assets and real Bullet,
// stepped one physics step at a time with the driver's inputs applied first (as a driver's
// PhysicsStep would).
#include <functional>
#include <memory>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/drive_input.h"
#include "vehicle/wheel_effects.h"

namespace dustrun::test {

using dustrun::DriveInput;

class CarRig {
  public:
    static constexpr const char* kCarTemplate = "templates/cars/testcar.json";

    // `tune` runs after the car is built and before its Start, as a spawner's wiring would.
    explicit CarRig(const std::function<void(CarController&)>& tune = {}) {
        scene_ = env_.EmptyScene(1);
        SceneObject* ground = scene_->CreateObject("Ground");
        ground->transform().localPosition = Vec3(0.0f, -0.5f, 0.0f);
        ground->Add<BoxCollider>()->size = Vec3(400.0f, 1.0f, 400.0f);
        SceneObject* car = scene_->Clone(env_.engine->assets().GetTemplate(kCarTemplate),
                                         Vec3(0.0f, 0.0f, -150.0f), Quat(1, 0, 0, 0));
        car_ = car->Find<CarController>();
        body_ = car->Find<RigidBody>();
        if (tune) tune(*car_);
        scene_->RunFrame(kStep);  // starts the car
    }

    static constexpr float kStep = 0.02f;  // one physics step per frame

    Scene& scene() { return *scene_; }
    Engine& engine() { return *env_.engine; }
    CarController& car() { return *car_; }
    RigidBody& body() { return *body_; }
    Wheel& wheel(int i) { return *car_->m_Wheels[static_cast<std::size_t>(i)]; }
    WheelEffects& effects(int i) { return *car_->m_WheelEffects[static_cast<std::size_t>(i)]; }

    // Move with the inputs, then one physics step.
    void Step(const DriveInput& in) {
        car_->Move(in.steering, in.accel, in.footbrake, in.handbrake);
        scene_->RunFrame(kStep);
    }
    void Run(const DriveInput& in, float seconds) {
        for (int i = 0; i < Steps(seconds); ++i) Step(in);
    }
    // Steps until `until` holds or `seconds` have passed; true when it held.
    bool RunUntil(const DriveInput& in, float seconds, const std::function<bool()>& until) {
        for (int i = 0; i < Steps(seconds); ++i) {
            if (until()) return true;
            Step(in);
        }
        return until();
    }
    // Lets the suspension settle with no input.
    void Settle(float seconds = 1.0f) {
        for (int i = 0; i < Steps(seconds); ++i) scene_->RunFrame(kStep);
    }
    // Full throttle straight ahead until the car reaches `mph`.
    bool AccelerateTo(float mph, float seconds = 20.0f) {
        return RunUntil({0, 1, 0, 0}, seconds, [&] { return car_->CurrentSpeed() >= mph; });
    }

    // Velocity along the car's heading, m/s, + forward.
    float ForwardSpeed() const { return glm::dot(body_->velocity(), car_->transform().forward()); }
    static int Steps(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

  private:
    TestEngine env_{DUSTRUN_DEFAULT_ASSETS};
    std::unique_ptr<Scene> scene_;
    CarController* car_ = nullptr;
    RigidBody* body_ = nullptr;
};

}  // namespace dustrun::test
