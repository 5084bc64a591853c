#pragma once
// A collider's Bullet shape together with the data the shape points into.
#include <memory>
#include <vector>

#include "platform/physics/bullet_include.h"

namespace dustrun {

struct ShapeBundle {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;  // triangle meshes
    std::vector<btScalar> scalars;                  // vertices or heights the shape reads
    std::vector<int> indices;
    Vec3 origin{0.0f};    // where the shape's origin sits in the collider's space, m (heightfields
                          // are centred)
    float volume = 0.0f;  // m^3, for the mass split of a compound body
};

}  // namespace dustrun
