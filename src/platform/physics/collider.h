#pragma once
// Collision shapes. A collider belongs to the body on its object or its nearest parent; without
// one it is static. Triggers report overlaps instead of pushing. The shape is read from the fields
// when the collider first enters the world; after changing a field or the object's scale at run
// time, call Refresh().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class PhysicsWorld;
class RigidBody;
struct ColliderState;
struct ShapeBundle;  // a Bullet shape and the data it points into

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0.0f};  // local offset of the shape, m

    // The body on this object or the nearest parent, else null.
    RigidBody* attachedRigidbody() const;

    void Init() override;
    void OnStartRunning() override;
    void OnStopRunning() override;
    void OnDestroy() override;

    // Builds the Bullet shape in this object's space scaled by `scale` (center not applied);
    // `movable` asks for a shape that can ride on a body. Null when there is nothing to collide
    // with (an empty mesh, no terrain).
    virtual std::unique_ptr<ShapeBundle> BuildShape(const Vec3& scale, bool movable) const = 0;

    // Rebuilds the shape and placement from the fields at the next step or query.
    void Refresh();

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class WheelSolver;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<ColliderState> state_;
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1.0f};  // full extents, m
    std::unique_ptr<ShapeBundle> BuildShape(const Vec3& scale, bool movable) const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  // m
    std::unique_ptr<ShapeBundle> BuildShape(const Vec3& scale, bool movable) const override;
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;  // m
    float height = 2.0f;  // end to end, including the caps, m
    int direction = 1;    // axis: 0 x, 1 y, 2 z
    std::unique_ptr<ShapeBundle> BuildShape(const Vec3& scale, bool movable) const override;
};

class MeshCollider : public Collider {
  public:
    bool convex = false;  // a convex hull of the vertices, can move with a body
    std::string mesh;     // primitive: "box", "cylinder", "sphere", "capsule", "plane", "quad"
    std::vector<Vec3> vertices;  // explicit mesh, object space, m (used when mesh is empty)
    std::vector<int> triangles;  // three vertex indices per triangle
    std::unique_ptr<ShapeBundle> BuildShape(const Vec3& scale, bool movable) const override;
};

// The heightfield of the Terrain (any HeightfieldSource) on the same object; it follows the
// source's version.
class TerrainCollider : public Collider {
  public:
    std::unique_ptr<ShapeBundle> BuildShape(const Vec3& scale, bool movable) const override;
    // The heights changed since the shape was built.
    bool Outdated() const;

  private:
    mutable std::uint64_t builtVersion_ = 0;
};

}  // namespace dustrun
