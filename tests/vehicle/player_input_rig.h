#pragma once
// Parts a car template wires in, for cars built in code: the four wheels a bare controller needs
// at start-up, and the player's input with the speed readout, brake light and rear view it needs.
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/wheel.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_user_control.h"

namespace dustrun::test {

inline void AddWheels(CarController& car) {
    for (Ref<Wheel>& w : car.m_Wheels)
        w = car.scene().CreateObject(car.object().name + " Wheel")->Add<Wheel>();
}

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
