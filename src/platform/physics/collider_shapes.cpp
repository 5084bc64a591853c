// The Bullet shapes of the collider types.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/heightfield/heightfield.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_primitives.h"
#include "platform/physics/shape_bundle.h"

namespace dustrun {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHullMargin = 0.01f;  // m; Bullet pads hulls outward by this

Vec3 Abs(const Vec3& v) { return glm::abs(v); }

// Takes ownership of the raw shape, so callers must not delete it.
std::unique_ptr<ShapeBundle> Bundle(btCollisionShape* shape, float volume) {
    auto b = std::make_unique<ShapeBundle>();
    b->shape.reset(shape);
    b->volume = volume;
    return b;
}

}  // namespace

std::unique_ptr<ShapeBundle> BoxCollider::BuildShape(const Vec3& scale, bool) const {
    // Abs keeps mirrored scales from giving negative extents: size (2, 1, 4) at scale (1, -2, 1)
    // gives half (1, 1, 2) and volume 16.
    Vec3 half = Abs(size * scale) * 0.5f;
    return Bundle(new btBoxShape(ToBt(half)), 8.0f * half.x * half.y * half.z);
}

std::unique_ptr<ShapeBundle> SphereCollider::BuildShape(const Vec3& scale, bool) const {
    Vec3 s = Abs(scale);
    // A sphere cannot stretch unevenly, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
    // gives 1.5.
    float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return Bundle(new btSphereShape(r), 4.0f / 3.0f * kPi * r * r * r);
}

std::unique_ptr<ShapeBundle> CapsuleCollider::BuildShape(const Vec3& scale, bool) const {
    Vec3 s = Abs(scale);
    int axis = std::clamp(direction, 0, 2);
    float along = s[axis];
    // The modulo picks the two axes other than the capsule's own; for axis 2 they are 0 and 1.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::fabs(radius) * across;
    // Bullet measures a capsule between its cap centres, so both caps come off the full height:
    // radius 0.5 and height 2 leave 1. A capsule shorter than it is wide ends at 0, a plain
    // sphere.
    float straight = std::max(std::fabs(height) * along - 2.0f * r, 0.0f);
    btCollisionShape* shape =
        axis == 0   ? static_cast<btCollisionShape*>(new btCapsuleShapeX(r, straight))
        : axis == 1 ? static_cast<btCollisionShape*>(new btCapsuleShape(r, straight))
                    : new btCapsuleShapeZ(r, straight);
    // A cylinder of the straight length plus one whole sphere for the two caps.
    return Bundle(shape, kPi * r * r * (straight + 4.0f / 3.0f * r));
}

std::unique_ptr<ShapeBundle> MeshCollider::BuildShape(const Vec3& scale, bool movable) const {
    CollisionMesh primitive;
    const std::vector<Vec3>* verts = &vertices;
    const std::vector<int>* tris = &triangles;
    if (!mesh.empty()) {
        if (!MakeCollisionPrimitive(mesh, primitive)) {
            DebugLog::Write("MeshCollider on " + object().Path() + ": unknown mesh \"" + mesh +
                            "\"");
            return nullptr;
        }
        verts = &primitive.vertices;
        tris = &primitive.triangles;
    }
    if (verts->empty()) return nullptr;
    // Bounds are taken after scaling, so a negative scale still leaves lo below hi. The volume is
    // that of this bounding box, not of the mesh, and is 0 for a flat one.
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& v : *verts) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    Vec3 extent = hi - lo;
    float volume = extent.x * extent.y * extent.z;

    // Bullet's triangle mesh shape is for static objects only, so a movable collider gets a hull
    // even when convex is off; hollows are then filled in.
    if (convex || movable) {
        auto* hull = new btConvexHullShape();
        // False puts off the bounds update until all points are in; recalcLocalAabb then does it
        // once.
        for (const Vec3& v : *verts) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(kHullMargin);
        return Bundle(hull, volume);
    }

    // Drops an incomplete last triangle: 8 indices count as 6.
    std::size_t count = tris->size() / 3 * 3;
    // Bullet does not check indices itself, and a bad one would make it read outside the vertex
    // array.
    for (std::size_t i = 0; i < count; ++i)
        if ((*tris)[i] < 0 || (*tris)[i] >= static_cast<int>(verts->size())) {
            DebugLog::Write("MeshCollider on " + object().Path() + ": triangle index out of range");
            return nullptr;
        }
    if (count == 0) return nullptr;
    auto b = std::make_unique<ShapeBundle>();
    b->volume = volume;
    // Bullet's vertex array keeps only pointers to these scalars and indices, so both live in the
    // bundle, are filled before it is made and must not be resized afterwards.
    for (const Vec3& v : *verts) {
        Vec3 s = v * scale;
        b->scalars.insert(b->scalars.end(), {s.x, s.y, s.z});
    }
    b->indices.assign(tris->begin(), tris->begin() + static_cast<long>(count));
    b->mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(count / 3), b->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(verts->size()), b->scalars.data(), 3 * static_cast<int>(sizeof(btScalar)));
    b->shape = std::make_unique<btBvhTriangleMeshShape>(b->mesh.get(), true);
    return b;
}

std::unique_ptr<ShapeBundle> TerrainCollider::BuildShape(const Vec3& scale, bool movable) const {
    const HeightfieldSource* source = Find<HeightfieldSource>();
    if (!source) {
        DebugLog::Write("TerrainCollider on " + object().Path() + ": no Terrain on the object");
        return nullptr;
    }
    if (movable) {
        DebugLog::Write("TerrainCollider on " + object().Path() +
                        ": a terrain cannot move with a body");
        return nullptr;
    }
    const Heightfield& field = source->heightfield();
    // Noted before the size check, so a field rejected there does not count as outdated until its
    // version changes again.
    builtVersion_ = source->version();
    const std::vector<float>& h = field.heights();
    int res = field.samplesPerSide();
    if (res < 2 || h.size() != static_cast<std::size_t>(res) * static_cast<std::size_t>(res))
        return nullptr;
    auto b = std::make_unique<ShapeBundle>();
    // Bullet reads the heights through a pointer for as long as the shape lives, hence the
    // bundle's own copy.
    b->scalars.assign(h.begin(), h.end());
    auto [lo, hi] = std::minmax_element(h.begin(), h.end());
    // A flat field still gets a height range of 1 mm instead of zero.
    float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
    auto* shape = new btHeightfieldTerrainShape(res, res, b->scalars.data(), minH, maxH, 1, false);
    // Samples lie one unit apart in Bullet's grid, so scaling by the cell size gives the real
    // spacing.
    shape->setLocalScaling(
        btVector3(field.cellSizeX() * scale.x, scale.y, field.cellSizeZ() * scale.z));
    shape->buildAccelerator();
    b->shape.reset(shape);
    // Bullet centres the field on its bounds; our origin is the corner at height 0.
    b->origin = Vec3(field.sizeX() * 0.5f * scale.x, (minH + maxH) * 0.5f * scale.y,
                     field.sizeZ() * 0.5f * scale.z);
    return b;
}

bool TerrainCollider::Outdated() const {
    const HeightfieldSource* source = Find<HeightfieldSource>();
    // Without a source there is nothing to follow, so the answer is false.
    return source && source->version() != builtVersion_;
}

}  // namespace dustrun
