#pragma once
// Which on-screen driving buttons a control method leaves: the wheel for "Steering", the left
// and right buttons for "Touch", neither for "Tilt" (any other method keeps them all).
#include <string_view>

namespace dustrun {

class SceneObject;

void HideUnusedSteering(std::string_view conmode, SceneObject& left, SceneObject& right,
                        SceneObject& wheel);

}  // namespace dustrun
