/*
 * Keeps the primitive meshes in GPU buffers by slot and level of detail, and draws batches of them
 * from one shared instance buffer. Init has to run first, then Upload with the frame's instances,
 * because each batch names a range in that buffer. Draw serves views that show the meshes
 * themselves, while DrawCasters chooses culling and depth offset per mesh for the shadow map.
 */
#include "desktop/passes/object_meshes.h"

#include "desktop/passes/render_stats.h"
#include "platform/geometry/mesh_closure.h"

namespace dustrun {
// Without Init the name is still 0 and no GL call is made; otherwise the context must still be
// current.
ObjectMeshes::~ObjectMeshes() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

// Can run again: the meshes are replaced and the instance buffer is kept.
void ObjectMeshes::Init() {
    primitives_.clear();
    primitives_.resize(kMeshSlots);
    for (int i = 0; i < kPrimitiveMeshes; ++i) {
        auto mesh = static_cast<PrimitiveMesh>(i);
        // Relies on the enum's order: the meshes from CarBody on have one shape per body style,
        // the ones before it a single shape.
        bool car = mesh >= PrimitiveMesh::CarBody;
        for (int b = 0; b < (car ? kCarBodyStyles : 1); ++b) {
            auto body = static_cast<CarBodyStyle>(b);
            auto& levels = primitives_[static_cast<std::size_t>(MeshSlot(mesh, body))];
            for (int d = 0; d < kPrimitiveDetailLevels; ++d)
                if (d == 0 || PrimitiveDetail(mesh, 1.0f, 1e6f, 1.0f) != 0)
                    levels[static_cast<std::size_t>(d)] = GpuMesh(BuildPrimitive(mesh, d, body));
        }
    }
    bodyCasters_.clear();
    bodyCasters_.resize(kCarBodyStyles);
    for (int b = 0; b < kCarBodyStyles; ++b) {
        auto body = static_cast<CarBodyStyle>(b);
        // Indexed by style and then detail, so DrawCasters can use a batch's own body and detail
        // here as it does with primitives_.
        for (int d = 0; d < kPrimitiveDetailLevels; ++d)
            bodyCasters_[static_cast<std::size_t>(b)][static_cast<std::size_t>(d)] =
                GpuMesh(JoinMeshes(BuildPrimitive(PrimitiveMesh::CarBody, d, body),
                                   BuildPrimitive(PrimitiveMesh::CarGlass, d, body)));
    }
    if (!instanceBuffer_) glGenBuffers(1, &instanceBuffer_);
}

void ObjectMeshes::Upload(const std::vector<ObjectInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // New storage for the whole list each time, so the driver need not wait for draws still
    // reading the old contents.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(instances.size() * sizeof(ObjectInstance)),
                 instances.data(), GL_STREAM_DRAW);
}

void ObjectMeshes::Draw(std::vector<ObjectBatch>::const_iterator from,
                        std::vector<ObjectBatch>::const_iterator to, bool winding, int& triangles,
                        RenderStats& stats) const {
    for (auto it = from; it != to; ++it) {
        const ObjectBatch& b = *it;
        const GpuMesh& mesh = primitives_[static_cast<std::size_t>(MeshSlot(b.mesh, b.body))]
                                         [static_cast<std::size_t>(b.detail)];
        if (mesh.empty()) continue;
        // Our triangles face out counter-clockwise in right-handed terms; the world is
        // left-handed, so on screen front faces turn clockwise, and a mirroring scale flips them
        // once more.
        if (winding) glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        mesh.DrawInstancedFrom(instanceBuffer_, kObjectInstanceVec4s, b.first, b.count);
        // Counts every instance: a mesh of 36 indices drawn 10 times adds 120.
        triangles += mesh.indexCount() / 3 * b.count;
        ++stats.drawCalls;
    }
}

// Only the culled side is put back at the end. Face culling, polygon offset and the front-face
// direction stay as the last drawn batch set them.
void ObjectMeshes::DrawCasters(std::vector<ObjectBatch>::const_iterator from,
                               std::vector<ObjectBatch>::const_iterator to, int& triangles,
                               RenderStats& stats) const {
    glCullFace(GL_FRONT);
    for (auto it = from; it != to; ++it) {
        const ObjectBatch& b = *it;
        // The glass is already joined into the body's caster, so drawing it here would cast it
        // twice.
        if (b.mesh == PrimitiveMesh::CarGlass) continue;
        const auto& levels = b.mesh == PrimitiveMesh::CarBody
                                 ? bodyCasters_[static_cast<std::size_t>(b.body)]
                                 : primitives_[static_cast<std::size_t>(MeshSlot(b.mesh, b.body))];
        const GpuMesh& mesh = levels[static_cast<std::size_t>(b.detail)];
        if (mesh.empty()) continue;
        if (mesh.closed()) {
            // The far faces lie away from every lit surface: no offset to lift the shadow off.
            glDisable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_CULL_FACE);
            // The sun's view is right-handed, unlike the camera's: front faces turn
            // counter-clockwise there, clockwise under a mirroring scale.
            glFrontFace(b.mirrored ? GL_CW : GL_CCW);
        } else {
            // An open mesh may have no far side to cast with, so its lit faces go into the map too
            // and need the offset to keep from shadowing themselves.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glDisable(GL_CULL_FACE);
        }
        mesh.DrawInstancedFrom(instanceBuffer_, kObjectInstanceVec4s, b.first, b.count);
        triangles += mesh.indexCount() / 3 * b.count;
        ++stats.drawCalls;
    }
    // Draw never sets the culled side itself and would show the meshes' insides if this stayed at
    // GL_FRONT.
    glCullFace(GL_BACK);
}

}  // namespace dustrun
