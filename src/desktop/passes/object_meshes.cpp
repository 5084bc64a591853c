#include "desktop/passes/object_meshes.h"

#include "desktop/passes/render_stats.h"

namespace dustrun {
ObjectMeshes::~ObjectMeshes() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void ObjectMeshes::Init() {
    primitives_.clear();
    primitives_.resize(kMeshSlots);
    for (int i = 0; i < kPrimitiveMeshes; ++i) {
        auto mesh = static_cast<PrimitiveMesh>(i);
        bool car = mesh >= PrimitiveMesh::CarBody;
        for (int b = 0; b < (car ? kCarBodyStyles : 1); ++b) {
            auto body = static_cast<CarBodyStyle>(b);
            auto& levels = primitives_[static_cast<std::size_t>(MeshSlot(mesh, body))];
            for (int d = 0; d < kPrimitiveDetailLevels; ++d)
                if (d == 0 || PrimitiveDetail(mesh, 1.0f, 1e6f, 1.0f) != 0)
                    levels[static_cast<std::size_t>(d)] = GpuMesh(BuildPrimitive(mesh, d, body));
        }
    }
    if (!instanceBuffer_) glGenBuffers(1, &instanceBuffer_);
}

void ObjectMeshes::Upload(const std::vector<ObjectInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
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
        triangles += mesh.indexCount() / 3 * b.count;
        ++stats.drawCalls;
    }
}

}  // namespace dustrun
