#pragma once
// Scene meshes grouped for instanced drawing: one draw per finish (matte ones first, then those
// with a highlight), primitive mesh, level of detail and winding, nearest first inside each, with
// every instance's pose and surface in one array that the object shaders read per instance.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace dustrun {

// The per-instance layout of the object shaders (locations 2 to 9).
struct ObjectInstance {
    glm::vec4 model[4];   // columns of the local-to-world matrix
    glm::vec4 normal[3];  // xyz: columns of the normal matrix; w: the colour's r, g, b
    glm::vec4 surface;    // smoothness, emission, reflection, alpha
};
inline constexpr int kObjectInstanceVec4s = 8;

struct ObjectDraw {
    const MeshRenderer* renderer = nullptr;
    Mat4 model{1.0f};
    float reflection = 0.0f;  // from the probe that covers it
    float distance = 0.0f;    // m from the camera
    int detail = 0;           // primitive level of detail
};

struct ObjectBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    CarBodyStyle body = CarBodyStyle::Hatch;  // for the car meshes
    int detail = 0;
    bool mirrored = false;     // a mirroring scale: front faces wind the other way
    bool shiny = false;        // smoothness above 0: highlight and reflection
    int first = 0, count = 0;  // instances
};

// The level of detail for a shape of `radius` m at `distance` m, where one metre at one metre
// covers `pixelsPerRadian` pixels. Shapes with a single level (flat-sided boxes, lamps) get 0.
int PrimitiveDetail(PrimitiveMesh mesh, float radius, float distance, float pixelsPerRadian);

// Sorts `draws` into batches and appends their instances to `instances` and the batches to
// `batches` (neither is cleared, so casters can follow the visible meshes in one buffer).
void BuildObjectBatches(std::vector<ObjectDraw>& draws, std::vector<ObjectInstance>& instances,
                        std::vector<ObjectBatch>& batches);

}  // namespace dustrun
