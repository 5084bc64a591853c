#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"
#include "platform/render/render_world.h"

namespace dustrun {

Mat4 Camera::ViewMatrix() const {
    // The camera's scale must not squash the view, so only position and rotation count.
    const Transform& t = transform();
    Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // +x right, +y up, +z forward is left-handed.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip,
                                 farClip);
}

void Camera::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void Camera::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

}  // namespace dustrun
