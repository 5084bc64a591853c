/*
 * Turns a list of scene meshes into instanced draws. PrimitiveDetail picks a level from the size
 * on screen; BuildObjectBatches sorts the list, opens a batch wherever mesh, detail, winding or
 * finish changes, and writes one instance per draw in the same order, so a batch is just a range
 * of the instance array.
 */
#include "desktop/object_batches.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <tuple>

#include "desktop/primitive_geometry.h"

namespace dustrun {
namespace {

// A negative determinant means an odd number of axes is flipped, which reverses the winding.
bool Mirrored(const Mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }

}  // namespace

int PrimitiveDetail(PrimitiveMesh mesh, float radius, float distance, float pixelsPerRadian) {
    if (mesh == PrimitiveMesh::Box || mesh == PrimitiveMesh::Plane ||
        mesh == PrimitiveMesh::RoundBox || mesh == PrimitiveMesh::CarHeadlamps ||
        mesh == PrimitiveMesh::CarTaillamps)
        return 0;
    // A car's body is long and low: its largest scale is twice the size it shows.
    if (mesh >= PrimitiveMesh::CarBody) radius *= 0.5f;
    // Pixels across the shape's radius on screen: the finest level for large ones, fewer
    // segments once the facets would be a few pixels long.
    float pixels = radius / std::max(distance, 0.01f) * pixelsPerRadian;
    // A radius of 1 m at 10 m with 1000 pixels per radian gives 100 pixels and level 0; halved for
    // a car body, 50 and level 1.
    if (pixels > 60.0f) return 0;
    if (pixels > 16.0f) return 1;
    return kPrimitiveDetailLevels - 1;
}

void BuildObjectBatches(std::vector<ObjectDraw>& draws, std::vector<ObjectInstance>& instances,
                        std::vector<ObjectBatch>& batches) {
    // The fields before distance are the ones the batch test below compares; distance comes last
    // so it orders draws only inside a batch.
    auto key = [](const ObjectDraw& d) {
        return std::make_tuple(d.renderer->smoothness > 0.0f,
                               MeshSlot(d.renderer->mesh, d.renderer->body), d.detail,
                               Mirrored(d.model), d.distance);
    };
    std::sort(draws.begin(), draws.end(),
              [&](const ObjectDraw& a, const ObjectDraw& b) { return key(a) < key(b); });
    for (const ObjectDraw& d : draws) {
        const MeshRenderer& r = *d.renderer;
        bool mirrored = Mirrored(d.model), shiny = r.smoothness > 0.0f;
        // A new batch starts at the array's current size: with 10 instances already present, first
        // is 10.
        if (batches.empty() ||
            MeshSlot(batches.back().mesh, batches.back().body) != MeshSlot(r.mesh, r.body) ||
            batches.back().detail != d.detail || batches.back().mirrored != mirrored ||
            batches.back().shiny != shiny ||
            batches.back().first + batches.back().count != static_cast<int>(instances.size()))
            batches.push_back(
                {r.mesh, r.body, d.detail, mirrored, shiny, static_cast<int>(instances.size()), 0});
        ++batches.back().count;
        glm::mat3 n = glm::inverseTranspose(glm::mat3(d.model));
        ObjectInstance& o = instances.emplace_back();
        for (int c = 0; c < 4; ++c) o.model[c] = d.model[c];
        for (int c = 0; c < 3; ++c) o.normal[c] = glm::vec4(n[c], r.color[c]);
        o.surface = glm::vec4(r.smoothness, r.emission, d.reflection, r.alpha);
    }
}

}  // namespace dustrun
