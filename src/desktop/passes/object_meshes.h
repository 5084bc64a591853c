#pragma once
// The primitive meshes on the GPU at each level of detail, and this frame's ObjectInstances
// they are drawn with: shared by the object pass and the shadow pass.
#include <array>
#include <vector>

#include "desktop/gpu_mesh.h"
#include "desktop/object_batches.h"
#include "desktop/primitive_geometry.h"

namespace dustrun {

struct RenderStats;

class ObjectMeshes {
  public:
    ObjectMeshes() = default;
    ~ObjectMeshes();
    ObjectMeshes(const ObjectMeshes&) = delete;
    ObjectMeshes& operator=(const ObjectMeshes&) = delete;

    void Init();  // needs a current GL context
    void Upload(const std::vector<ObjectInstance>& instances);
    // With `winding`, front faces are set per batch (mirrored or not); the shadow pass draws
    // both sides and leaves it.
    void Draw(std::vector<ObjectBatch>::const_iterator from,
              std::vector<ObjectBatch>::const_iterator to, bool winding, int& triangles,
              RenderStats& stats) const;

    // The shadow pass's draw: each closed mesh by its faces turned away from the sun (its lit
    // faces then cannot shadow themselves), the open ones by both sides. A car's body casts
    // with its glass as one closed skin; the glass casts nothing of its own.
    void DrawCasters(std::vector<ObjectBatch>::const_iterator from,
                     std::vector<ObjectBatch>::const_iterator to, int& triangles,
                     RenderStats& stats) const;

  private:
    std::vector<std::array<GpuMesh, kPrimitiveDetailLevels>> primitives_;   // by MeshSlot
    std::vector<std::array<GpuMesh, kPrimitiveDetailLevels>> bodyCasters_;  // by body style
    GLuint instanceBuffer_ = 0;
};

}  // namespace dustrun
