#include "desktop/primitive_geometry.h"

#include <algorithm>

namespace dustrun {

MeshData BuildPrimitive(PrimitiveMesh mesh, int detail) {
    const int slices = kPrimitiveSlices[std::clamp(detail, 0, kPrimitiveDetailLevels - 1)];
    switch (mesh) {
        case PrimitiveMesh::Box:
            return BoxShape();
        case PrimitiveMesh::Sphere:
            return SphereShape(slices);
        case PrimitiveMesh::Cylinder:
            return CylinderShape(slices);
        case PrimitiveMesh::Plane:
            return PlaneShape();
        case PrimitiveMesh::Capsule:
            return CapsuleShape(slices);
        case PrimitiveMesh::Tyre:
            return TyreShape(slices);
        case PrimitiveMesh::Rim:
            return RimShape(slices);
        case PrimitiveMesh::Cone:
            return ConeShape(slices);
    }
    return BoxShape();
}

}  // namespace dustrun
