#pragma once
// Pose of a scene object relative to its parent, and the parent/children tree.
#include <vector>

#include "platform/core/math.h"

namespace dustrun {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    // Local pose, relative to the parent.
    Vec3 localPosition{0.0f};        // metres
    Quat localRotation{1, 0, 0, 0};  // identity by default
    Vec3 localScale{1.0f};

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents; keeps the world pose when keepWorld is true. nullptr makes it a root.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform* ancestor) const;

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    // position() and rotation() in one walk up the parents, to the same bits.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetPositionAndRotation(const Vec3& world, const Quat& rotation);
    Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const;

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace dustrun
