#pragma once
// What the suspension rays of one car can stand on. Heightfields are read directly, one triangle
// lookup per ray; everything else near the car is gathered once per car and step from the
// broadphase, and each ray is tested only against what its own bounds touch. The car's own body
// and triggers never count, and neither do walls: faces steeper than about 73° from the
// suspension axis.
#include <vector>

#include "platform/heightfield/heightfield.h"
#include "platform/physics/bullet_include.h"

namespace dustrun {

class Collider;

class WheelGround {
  public:
    struct Hit {
        btScalar fraction = 1;                      // along the ray, 0 at its start
        btVector3 point{0, 0, 0}, normal{0, 1, 0};  // world; normal unit
        Collider* collider = nullptr;
        const btCollisionObject* object = nullptr;
    };

    WheelGround();

    // Heightfields read directly this step, in place of their Bullet objects.
    void ClearFields() { fields_.clear(); }
    // `corner` is where the object's origin sits from the grid's corner, m (Bullet centres grids on
    // their bounds).
    void AddField(const btCollisionObject& object, const Heightfield& field, Collider& collider,
                  const btVector3& corner);

    // Gathers what lies within [lo, hi] for the car `self`.
    void Gather(btBroadphaseInterface& broadphase, const btCollisionObject& self,
                const btVector3& lo, const btVector3& hi);
    // The rays that follow belong to another wheel: no guess from the last one's ground.
    void NextWheel() {
        for (const Field& f : fields_) f.hinted = false;
    }
    // Closest ground along from -> to; `up` is the suspension axis. False when none.
    bool Cast(const btVector3& from, const btVector3& to, const btVector3& up, Hit& hit) const;

  private:
    struct Field {
        const btCollisionObject* object;
        const Heightfield* field;
        Collider* collider;
        btTransform toCorner;       // world -> the grid's corner frame, m along the grid's axes
        btVector3 scale;            // grid metres -> corner-frame metres, per axis
        btScalar extentX, extentZ;  // m, corner frame
        mutable Heightfield::Plane hint{};  // the triangle the last ray met
        mutable bool hinted = false;
    };
    struct Nearby {
        const btCollisionObject* object;
        btVector3 lo, hi;  // its broadphase bounds
    };
    bool CastField(const Field& f, const btVector3& from, const btVector3& to, const btVector3& up,
                   Hit& hit) const;
    friend struct GatherNearby;

    std::vector<Field> fields_;
    std::vector<Nearby> nearby_;
    const btCollisionObject* self_ = nullptr;
};

}  // namespace dustrun
