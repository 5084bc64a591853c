/*
 * Finds the closest drivable surface along a suspension ray. Fields are registered first, then
 * Gather collects the other solid objects around one car, and Cast runs once per ray against both
 * sets. Cast solves boxes itself, hands other gathered shapes to Bullet through one shared
 * callback, and walks heightfield triangles in CastField; the smallest ray fraction wins. Gather
 * skips objects already registered as fields, so the order matters. The lists hold bare pointers,
 * bounds and poses taken at that moment, so they must be refilled once objects move or go away.
 */
#include "platform/physics/wheel_ground.h"

#include <algorithm>
#include <cmath>

#include "platform/heightfield/heightfield.h"
#include "platform/physics/physics_state.h"

namespace dustrun {

namespace {

constexpr btScalar kMinGroundCos = 0.3f;  // steeper than ~73° from the suspension axis is a wall

// Closest ground along one suspension ray among the gathered objects, skipping walls.
class WheelRay : public btCollisionWorld::ClosestRayResultCallback {
  public:
    WheelRay(const btVector3& from, const btVector3& to, const btVector3& up)
        : ClosestRayResultCallback(from, to), up_(up) {
        m_collisionFilterGroup = group::kAll;
        m_collisionFilterMask = group::kSolid;
        // Steadier than the default sub-simplex cast on large boxes: no jitter in the ride height.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        // Returning the current closest fraction leaves the ray at its length, so ground behind a
        // wall is still found: with a wall at 0.3 and a floor at 0.8, the floor is the hit. The
        // normal may not be unit length, hence the scaled limit.
        if (n.dot(up_) < kMinGroundCos * n.length()) return m_closestHitFraction;
        // Written only for accepted hits, so it stays paired with the object the base class
        // stores; -1 means Bullet gave no shape info.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int childIndex = -1;

  private:
    btVector3 up_;
};

bool Overlaps(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1,
              const btVector3& hi1) {
    // Touching counts as overlap, because an axis-aligned ray has bounds of zero thickness.
    return lo0.x() <= hi1.x() && hi0.x() >= lo1.x() && lo0.y() <= hi1.y() && hi0.y() >= lo1.y() &&
           lo0.z() <= hi1.z() && hi0.z() >= lo1.z();
}

// A ray from outside a box to its first face, in the box's frame; false when it misses or enters
// through a wall.
bool CastBox(const btBoxShape& box, const btTransform& pose, const btVector3& from,
             const btVector3& to, const btVector3& up, btScalar& fraction, btVector3& normal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btTransform inv = pose.inverse();
    // The direction keeps its full length, so every t below is directly a fraction of from -> to,
    // the same in world space.
    const btVector3 o = inv * from, d = inv.getBasis() * (to - from);
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces lies between them all the way or misses; dividing
        // by d[a] would blow up.
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < -half[a] || o[a] > half[a]) return false;
            continue;
        }
        btScalar t0 = (-half[a] - o[a]) / d[a], t1 = (half[a] - o[a]) / d[a];
        btScalar s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        // The box is entered at the latest of the per-axis entries and left at the earliest exit.
        // With half height 0.5 and a ray from y = 2 to y = -2, t0 = 0.625 and t1 = 0.375 swap, so
        // it enters at 0.375 through the +y face, at y = 0.5.
        if (t0 > enter) {
            enter = t0;
            axis = a;
            side = s;
        }
        leave = std::min(leave, t1);
    }
    if (axis < 0 || enter > leave || enter < 0 || enter > 1) return false;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    normal = pose.getBasis() * n;
    if (normal.dot(up) < kMinGroundCos) return false;
    fraction = enter;
    return true;
}

bool Inside(const btBoxShape& box, const btTransform& pose, const btVector3& p) {
    // Uses the same margin-inclusive extents as CastBox, so both agree on where the surface is.
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 l = pose.invXform(p);
    return std::fabs(l.x()) <= half.x() && std::fabs(l.y()) <= half.y() &&
           std::fabs(l.z()) <= half.z();
}

}  // namespace

struct GatherNearby : btBroadphaseAabbCallback {
    explicit GatherNearby(WheelGround& g) : ground(g) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ground.self_ ||
            (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return true;
        // Bullet's two-way filter test, made once per object here because rayTestSingle does not
        // consult the filters.
        if (!(proxy->m_collisionFilterGroup & group::kSolid) ||
            !(proxy->m_collisionFilterMask & group::kAll))
            return true;
        // CastField already covers these; keeping them would test the same ground twice.
        for (const WheelGround::Field& f : ground.fields_)
            if (f.object == o) return true;
        ground.nearby_.push_back({o, proxy->m_aabbMin, proxy->m_aabbMax});
        return true;
    }
    WheelGround& ground;
};

WheelGround::WheelGround() {
    fields_.reserve(4);
    nearby_.reserve(64);
}

void WheelGround::AddField(const btCollisionObject& object, const Heightfield& field,
                           Collider& collider, const btVector3& corner) {
    const auto* shape = dynamic_cast<const btHeightfieldTerrainShape*>(object.getCollisionShape());
    // A rejected object is not registered, so Gather can still pick it up and Bullet casts against
    // it.
    if (!shape || field.samplesPerSide() < 2) return;
    const btVector3& s = shape->getLocalScaling();
    // Bullet spaces height samples one unit apart, so its horizontal scaling includes the cell
    // size. A scaling of 4 over 2 m cells leaves a stretch of 2.
    btVector3 scale(s.x() / field.cellSizeX(), s.y(), s.z() / field.cellSizeZ());
    // Mirrored or flattened grids go through Bullet like any other shape.
    if (!(scale.x() > 0 && scale.y() > 0 && scale.z() > 0)) return;
    btTransform toCorner = object.getWorldTransform().inverse();
    // World to object space first, then shifted so that the grid's corner becomes the origin.
    toCorner.setOrigin(toCorner.getOrigin() + corner);
    fields_.push_back({&object, &field, &collider, toCorner, scale, field.sizeX() * scale.x(),
                       field.sizeZ() * scale.z()});
}

void WheelGround::Gather(btBroadphaseInterface& broadphase, const btCollisionObject& self,
                         const btVector3& lo, const btVector3& hi) {
    nearby_.clear();
    self_ = &self;
    GatherNearby callback(*this);
    broadphase.aabbTest(lo, hi, callback);
}

bool WheelGround::CastField(const Field& f, const btVector3& from, const btVector3& to,
                            const btVector3& up, Hit& hit) const {
    const btVector3 o = f.toCorner * from;
    const btVector3 d = f.toCorner.getBasis() * (to - from);
    const btScalar sx = f.scale.x(), sy = f.scale.y(), sz = f.scale.z();
    const btScalar ix = 1 / sx, iz = 1 / sz;
    btScalar t = 0, ax = 0, az = 0;
    // The plane of the triangle under the ray's start, met by the ray; then the triangle under
    // that point, until both agree (a slanted ray may end over the next triangle).
    // The last triangle met is the best first guess: a tyre's rays land close together.
    Heightfield::Plane p = f.hinted ? f.hint : f.field->PlaneAt(o.x() * ix, o.z() * iz);
    for (int i = 0; i < 4; ++i) {
        // Slope in corner-frame metres: slopeX 0.5 with sy = 3 and sx = 2 gives 0.75, a rise of
        // 1.5 m over 2 m.
        ax = sy * p.slopeX * ix;
        az = sy * p.slopeZ * iz;
        // Change of the height above the plane along the whole ray. Only a ray descending onto the
        // plane can hit it, and the test also refuses NaN.
        btScalar into = d.y() - ax * d.x() - az * d.z();
        if (!(into < 0)) return false;
        // Height of the plane over the start, less the start's own height, divided by that change.
        // On flat ground at 1 m, a ray from 3 m falling 4 m gives (1 - 3) / -4 = 0.5.
        t = (sy * p.height + ax * (o.x() - sx * p.x0) + az * (o.z() - sz * p.z0) - o.y()) / into;
        btVector3 at = o + d * t;
        Heightfield::Plane next = f.field->PlaneAt(at.x() * ix, at.z() * iz);
        // The loop is capped because triangles at a crease can keep naming each other; t and the
        // slopes then come from the last plane solved.
        if (next.triangle == p.triangle) break;
        p = next;
    }
    // Stored even if the hit is refused below, so a miss also primes the next ray. This writes
    // through a const method, so casts on one WheelGround must not run concurrently.
    f.hint = p;
    f.hinted = true;
    if (t < 0 || t > 1) return false;
    btVector3 at = o + d * t;
    // A triangle's plane continues past the grid's edge, where there is no ground.
    if (at.x() < 0 || at.z() < 0 || at.x() > f.extentX || at.z() > f.extentZ) return false;
    // The basis is a pure rotation, so its transpose turns the normal back to world space.
    btVector3 normal = (f.toCorner.getBasis().transpose() * btVector3(-ax, 1, -az)).normalized();
    if (normal.dot(up) < kMinGroundCos) return false;
    hit.fraction = t;
    hit.point = from + (to - from) * t;
    hit.normal = normal;
    hit.collider = f.collider;
    hit.object = f.object;
    return true;
}

bool WheelGround::Cast(const btVector3& from, const btVector3& to, const btVector3& up,
                       Hit& hit) const {
    bool found = false;
    // Doubles as the limit to beat: a box or Bullet hit must lie strictly before the ray's end.
    hit.fraction = 1;
    if (!nearby_.empty()) {
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        WheelRay ray(from, to, up);
        const btTransform fromT(btMatrix3x3::getIdentity(), from);
        const btTransform toT(btMatrix3x3::getIdentity(), to);
        for (const Nearby& b : nearby_) {
            if (!Overlaps(lo, hi, b.lo, b.hi)) continue;
            const btCollisionShape* shape = b.object->getCollisionShape();
            const btTransform& pose = b.object->getWorldTransform();
            // Boxes (the usual flat ground) are met exactly; a ray that starts inside one and
            // every other shape go through Bullet.
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                const auto& box = *static_cast<const btBoxShape*>(shape);
                // Once the start is outside, CastBox's answer is final, miss or wall included, and
                // the box never reaches Bullet.
                if (!Inside(box, pose, from)) {
                    btScalar f;
                    btVector3 n;
                    if (CastBox(box, pose, from, to, up, f, n) && f < hit.fraction) {
                        found = true;
                        hit.fraction = f;
                        hit.point = from + (to - from) * f;
                        hit.normal = n;
                        hit.collider = ColliderOf(b.object, -1);
                        hit.object = b.object;
                    }
                    continue;
                }
            }
            auto* object = const_cast<btCollisionObject*>(b.object);
            // The callback is shared by all objects, so its closest fraction carries over and a
            // later object must beat the earlier ones.
            btCollisionWorld::rayTestSingle(fromT, toT, object, shape, pose, ray);
        }
        if (ray.hasHit() && ray.m_closestHitFraction < hit.fraction) {
            found = true;
            hit.fraction = ray.m_closestHitFraction;
            hit.point = ray.m_hitPointWorld;
            hit.normal = ray.m_hitNormalWorld.normalized();
            hit.collider = ColliderOf(ray.m_collisionObject, ray.childIndex);
            hit.object = ray.m_collisionObject;
        }
    }
    for (const Field& f : fields_) {
        Hit h;
        // The first field hit needs no comparison if nothing was found, so ground exactly at the
        // ray's end counts here. On a tie, the earlier hit stays.
        if (CastField(f, from, to, up, h) && (!found || h.fraction < hit.fraction)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

}  // namespace dustrun
