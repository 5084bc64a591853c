/*
 * Applies mouse look first, then moves the rig along the view, so a step already follows this
 * frame's turn.
 */
#include "citygen/an_viewer.h"

#include "citygen/mouse_look.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace dustrun {

void AN_Viewer::Start() {
    Cam = FindLookCamera(*this);
    if (HideCursor) engine().input().pointerLocked = true;
}

void AN_Viewer::Update() {
    ApplyMouseLook(*this, Cam, static_cast<float>(Sensitivity), xmouse, ymouse, yRotation);
    const InputState& input = engine().input();
    Speed = input.GetKey("shift") ? Run : Walk;
    // The camera's axes include its tilt, so looking up and moving forward climbs; without a
    // camera the rig's own axes serve.
    const Transform& view = Cam ? *Cam : transform();
    Move = (view.forward() * Speed * input.GetAxis("Vertical") +
            view.right() * Speed * input.GetAxis("Horizontal")) *
           engine().time().deltaTime;
    transform().SetPosition(transform().position() + Move);
}

}  // namespace dustrun
