/*
 * Chooses the shape builder for a primitive and gives each mesh, paired with a body style for car
 * parts, its own index for storage.
 */
#include "desktop/primitive_geometry.h"

#include <algorithm>

namespace dustrun {

// Meshes before CarBody keep their enum value; each later one takes a run of kCarBodyStyles slots.
// The second car part with body index 2 gets first + kCarBodyStyles + 2. This needs the car parts
// to come last in the enum.
int MeshSlot(PrimitiveMesh mesh, CarBodyStyle body) {
    int m = static_cast<int>(mesh), first = static_cast<int>(PrimitiveMesh::CarBody);
    if (m < first) return m;
    return first + (m - first) * kCarBodyStyles + static_cast<int>(body);
}

MeshData BuildPrimitive(PrimitiveMesh mesh, int detail, CarBodyStyle body) {
    // Out-of-range levels use the nearest one: -1 gives 32 slices, 7 gives 8.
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
        case PrimitiveMesh::RoundBox:
            return RoundBoxShape();
        case PrimitiveMesh::CarBody:
            return CarBodyShape(body, CarBodyPart::Body, detail);
        case PrimitiveMesh::CarGlass:
            return CarBodyShape(body, CarBodyPart::Glass, detail);
        case PrimitiveMesh::CarHeadlamps:
            return CarBodyShape(body, CarBodyPart::Headlamps, detail);
        case PrimitiveMesh::CarTaillamps:
            return CarBodyShape(body, CarBodyPart::Taillamps, detail);
        case PrimitiveMesh::CarStripe:
            return CarBodyShape(body, CarBodyPart::Stripe, detail);
    }
    // Reached only by a value outside the enumerators listed above.
    return BoxShape();
}

}  // namespace dustrun
