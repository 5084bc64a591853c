/*
 * Uploads a mesh once and draws it singly or instanced. The vertex array remembers the attribute
 * layout and the index buffer, so a plain draw only has to bind it. Instance data stay in a buffer
 * the caller owns, hooked up once by AttachInstances for DrawInstanced, or pointed anew on every
 * DrawInstancedFrom. Both routes write to the same locations of the same vertex array, so after
 * DrawInstancedFrom, call AttachInstances again before using DrawInstanced.
 */
#include "desktop/gpu_mesh.h"

#include <cstddef>
#include <utility>

#include "desktop/primitive_geometry.h"
#include "platform/geometry/mesh_closure.h"

namespace dustrun {

GpuMesh::GpuMesh(const MeshData& data) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer_);
    // The index buffer binding is stored in the vertex array, so this must happen while
    // vertexArray_ is bound. The GL_ARRAY_BUFFER binding is not; glVertexAttribPointer captures it
    // for each attribute.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // Unbound so that a later index buffer binding elsewhere can't replace this mesh's own.
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(data.indices.size());
    // Worked out now because the mesh data are not kept after the upload.
    closed_ = IsClosedMesh(data);
}

GpuMesh::~GpuMesh() { Release(); }

// The members start at zero, so the assignment has nothing to free and leaves other empty.
GpuMesh::GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    if (this != &other) {
        // Releasing before the swaps hands other zeros, so a moved-from mesh is empty and its
        // destructor deletes nothing.
        Release();
        std::swap(vertexArray_, other.vertexArray_);
        std::swap(vertexBuffer_, other.vertexBuffer_);
        std::swap(indexBuffer_, other.indexBuffer_);
        std::swap(indexCount_, other.indexCount_);
        std::swap(closed_, other.closed_);
    }
    return *this;
}

void GpuMesh::Release() {
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
    indexCount_ = 0;
    closed_ = false;
}

void GpuMesh::Draw() const {
    // Empty and moved-from meshes stop here, before binding a vertex array that doesn't exist.
    if (!indexCount_) return;
    glBindVertexArray(vertexArray_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace dustrun

namespace dustrun {

// The vertex array refers to the buffer by name, so the caller may refill it without attaching
// again, but must keep it alive while it is drawn from.
void GpuMesh::AttachInstances(GLuint buffer) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Each instance takes 32 bytes: location 2 reads from byte 0 and location 3 from byte 16, as
    // kShadowInstancedVertex expects.
    for (GLuint k = 0; k < 2; ++k) {
        glEnableVertexAttribArray(2 + k);
        glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>(k * 4 * sizeof(float)));
        // A divisor of 1 steps the attribute once per instance; at 0 it would step per vertex.
        glVertexAttribDivisor(2 + k, 1);
    }
    glBindVertexArray(0);
}

void GpuMesh::DrawInstanced(int count) const {
    if (!indexCount_ || count <= 0) return;
    glBindVertexArray(vertexArray_);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

void GpuMesh::DrawInstancedFrom(GLuint buffer, int vec4s, int first, int count) const {
    if (!indexCount_ || count <= 0) return;
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Without a base-instance draw in GL 3.3 / ES 3.0, the attributes start at `first` instead.
    const auto stride = static_cast<GLsizei>(vec4s * 4 * sizeof(float));
    // With vec4s 4 and first 10 the stride is 64 bytes, so location 3 starts at 10 * 64 + 16 =
    // 656.
    for (int k = 0; k < vec4s; ++k) {
        auto location = static_cast<GLuint>(2 + k);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::size_t>(first) * stride +
                                          static_cast<std::size_t>(k) * 4 * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
    // gl_InstanceID still counts from 0 here, whatever first is.
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace dustrun
