/*
 * Switches off the driving controls a method does not use; it never switches one on, so a later
 * call cannot bring one back.
 */
#include "settings/steering_buttons.h"

#include "platform/core/scene_object.h"

namespace dustrun {

void HideUnusedSteering(std::string_view conmode, SceneObject& left, SceneObject& right,
                        SceneObject& wheel) {
    if (conmode == "Steering" || conmode == "Tilt") {
        left.SetActive(false);
        right.SetActive(false);
    }
    if (conmode == "Touch" || conmode == "Tilt") wheel.SetActive(false);
}

}  // namespace dustrun
