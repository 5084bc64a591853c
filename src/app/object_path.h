#pragma once
// Addressing the running scene by text, as scenarios and the command line do:
//   "Canvas/Panel/Label"                      an object
//   "TestCar:CarController"                   a component (by registered type name)
//   "TestCar:CarController.m_Topspeed"        a field or read-only value
//   "TestCar:CarController.m_Wheels[3].sidewaysSlip"   through a component reference
//   "TestCar/Wheel0:Wheel.forwardFriction.stiffness"   into a record
//   "TestCar:Transform.position", "Gate:SceneObject.active"  the object's own pose and state
#include <string>
#include <string_view>

#include "platform/core/scene.h"

namespace dustrun {

// Each call returns an error text (empty on success).
struct PathError {
    std::string message;
    explicit operator bool() const { return !message.empty(); }
};

PathError FindObject(Scene& scene, std::string_view path, SceneObject*& out);
PathError FindComponent(Scene& scene, std::string_view path, Component*& out,
                        std::string* rest = nullptr);
PathError ReadValue(Scene& scene, std::string_view path, Json& out);
PathError WriteValue(Scene& scene, std::string_view path, const Json& value);
PathError CallMethod(Scene& scene, std::string_view path, const Json& arg);
// A "Path:Component.field=JSON" setting, as `--set` and recorded runs carry it. `malformed` says
// whether the text was not of that form (else the error is the write's).
PathError WriteSetting(Scene& scene, std::string_view setting, bool& malformed);

}  // namespace dustrun
