#include "platform/render/chase_camera.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"
#include "platform/render/water_surface.h"

namespace dustrun {
namespace {

const Vec3 kUp(0.0f, 1.0f, 0.0f);

constexpr float kWaterClearance = 0.6f;  // m the eye stays above a water surface

// Share of the remaining gap closed in dt at `rate` per second, frame-rate independent.
float Ease(float rate, float dt) { return rate <= 0.0f ? 1.0f : 1.0f - std::exp(-rate * dt); }

}  // namespace

const SceneObject* ChaseCamera::Target() const {
    if (target) return target;
    const Transform* parent = transform().parent();
    return parent ? &parent->object() : nullptr;
}

bool ChaseCamera::DesiredPose(Vec3& position, Quat& rotation) const {
    const SceneObject* t = Target();
    if (!t) return false;
    Vec3 forward = t->transform().forward();
    forward.y = 0.0f;
    // A car on its nose or tail has no level heading: keep the last one.
    Vec3 heading = glm::dot(forward, forward) > 1e-6f ? glm::normalize(forward) : heading_;
    Vec3 away = lookBack ? heading : -heading;
    Vec3 base = t->transform().position();
    position = base + away * distance + kUp * height;
    Vec3 aim = base + kUp * lookHeight;
    Vec3 view = aim - position;
    rotation = glm::dot(view, view) > 1e-8f ? glm::quatLookAtLH(glm::normalize(view), kUp)
                                            : Quat(1, 0, 0, 0);
    return true;
}

void ChaseCamera::Snap() {
    Vec3 position;
    Quat rotation;
    if (!DesiredPose(position, rotation)) return;
    offset_ = position - Target()->transform().position();
    rotation_ = rotation;
    placed_ = true;
    transform().SetPositionAndRotation(position, rotation);
}

void ChaseCamera::OnStartRunning() {
    placed_ = false;
    Snap();
}

void ChaseCamera::AfterUpdate() {
    const SceneObject* t = Target();
    if (!t) return;
    Vec3 forward = t->transform().forward();
    forward.y = 0.0f;
    if (glm::dot(forward, forward) > 1e-6f) heading_ = glm::normalize(forward);
    if (!placed_) {
        Snap();
        return;
    }
    Vec3 position;
    Quat rotation;
    DesiredPose(position, rotation);
    float dt = scene().time().deltaTime;
    Vec3 base = t->transform().position();
    offset_ = glm::mix(offset_, position - base, Ease(positionDamping, dt));
    // Swing round on the circle at `distance` instead of cutting across it in a sharp turn.
    Vec2 level(offset_.x, offset_.z);
    float length = glm::length(level);
    if (length > 1e-3f) {
        level *= std::fabs(distance) / length;
        offset_.x = level.x;
        offset_.z = level.y;
    }
    Vec3 eye = base + offset_;
    // A car sinking into a lake pulls the view down with it: the eye stays above the water.
    for (const WaterSurface* w : scene().System<RenderWorld>().waters()) {
        const Vec3 local = w->transform().InverseTransformPoint(eye);
        if (std::fabs(local.x) > 0.5f * w->sizeX || std::fabs(local.z) > 0.5f * w->sizeZ) continue;
        eye.y = std::max(eye.y, w->transform().position().y + kWaterClearance);
    }
    Vec3 view = base + kUp * lookHeight - eye;
    if (glm::dot(view, view) > 1e-8f) rotation = glm::quatLookAtLH(glm::normalize(view), kUp);
    rotation_ = glm::normalize(glm::slerp(rotation_, rotation, Ease(rotationDamping, dt)));
    transform().SetPositionAndRotation(eye, rotation_);
}

}  // namespace dustrun
