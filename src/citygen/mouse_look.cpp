/*
 * Turns mouse axes into a turn of the owner and a tilt of the camera, leaving the results in the
 * caller's fields.
 */
#include "citygen/mouse_look.h"

#include <algorithm>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

namespace dustrun {

void ApplyMouseLook(Component& owner, Transform* camera, float sensitivity, float& xmouse,
                    float& ymouse, float& yRotation) {
    const InputState& input = owner.engine().input();
    const float dt = owner.engine().time().deltaTime;
    // One unit at a sensitivity of 60 and a frame of 1/60 s turns by 1 degree.
    xmouse = input.GetAxis("Mouse X") * dt * sensitivity;
    ymouse = input.GetAxis("Mouse Y") * dt * sensitivity;
    Transform& t = owner.transform();
    const Quat turned = t.rotation() * AngleAxis(xmouse, Vec3(0.0f, 1.0f, 0.0f));
    // A body is turned through physics so that the next step keeps the turn.
    if (auto* body = owner.Find<RigidBody>())
        body->Teleport(t.position(), turned);
    else
        t.SetRotation(turned);
    // The tilt is accumulated and clamped as an angle, then overwrites the camera's local
    // rotation: 58 with ymouse = -5 gives 63, held at 60.
    yRotation = std::clamp(yRotation - ymouse, -85.0f, 60.0f);
    if (camera) camera->localRotation = AngleAxis(yRotation, Vec3(1.0f, 0.0f, 0.0f));
}

Transform* FindLookCamera(Component& owner) {
    if (auto* own = owner.object().FindInChildren<Camera>()) return &own->transform();
    std::vector<Camera*> cameras;
    for (SceneObject* root : owner.scene().roots()) root->FindAllInChildren(cameras);
    Camera* best = nullptr;
    // The strict comparison keeps the first camera found when depths are equal. With no camera the
    // result is null, which ApplyMouseLook accepts.
    for (Camera* c : cameras)
        if (!best || c->depth > best->depth) best = c;
    return best ? &best->transform() : nullptr;
}

}  // namespace dustrun
