#include "desktop/passes/object_meshes.h"

#include "desktop/passes/render_stats.h"

namespace dustrun {
namespace {
constexpr int kPrimitiveCount = 8;
}

ObjectMeshes::~ObjectMeshes() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void ObjectMeshes::Init() {
    primitives_.clear();
    primitives_.resize(kPrimitiveCount);
    for (int i = 0; i < kPrimitiveCount; ++i)
        for (int d = 0; d < kPrimitiveDetailLevels; ++d) {
            auto mesh = static_cast<PrimitiveMesh>(i);
            if (d == 0 || PrimitiveDetail(mesh, 1.0f, 1e6f, 1.0f) != 0)
                primitives_[static_cast<std::size_t>(i)][static_cast<std::size_t>(d)] =
                    GpuMesh(BuildPrimitive(mesh, d));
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
        const GpuMesh& mesh =
            primitives_[static_cast<std::size_t>(b.mesh)][static_cast<std::size_t>(b.detail)];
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
