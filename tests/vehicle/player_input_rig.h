#pragma once
// The player's input added in code to a car that has a controller, with the speed readout, brake
// light and rear view that a player car template wires in (the component needs all three).
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"

namespace dustrun::test {

inline CarUserControl* AddPlayerInput(SceneObject& car, const std::string& conmethod = "Touch") {
    Scene& scene = car.scene();
    auto* in = car.Add<CarUserControl>();
    in->m_Car = car.Find<CarController>();
    in->speed = scene.CreateObject(car.name + " Speed")->Add<Text>();
    in->brakelight = scene.CreateObject(car.name + " Brake Light");
    in->rearcamera = scene.CreateObject(car.name + " Rear Camera");
    in->conmethod = conmethod;
    return in;
}

}  // namespace dustrun::test
