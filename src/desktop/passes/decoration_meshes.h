#pragma once
// The meshes of trees, grass tufts and stones, each drawn once per instance from its instance
// buffer: shared by the decoration pass and the shadow pass (trees cast shadows).
#include "desktop/gpu_mesh.h"

namespace dustrun {

struct TerrainCache;

class DecorationMeshes {
  public:
    DecorationMeshes() = default;
    ~DecorationMeshes();
    DecorationMeshes(const DecorationMeshes&) = delete;
    DecorationMeshes& operator=(const DecorationMeshes&) = delete;

    void Init();  // needs a current GL context
    // The tree lists go to their instance buffers once after they change; the shadow pass or
    // the decoration pass, whichever runs first, sends them.
    void UploadTrees(TerrainCache& tc);
    void UploadDetail(TerrainCache& tc);

    GpuMesh treeParts[4];  // pine crown, pine trunk, broadleaf crown, broadleaf trunk
    GpuMesh tuft, farTuft, stone, farStone;
    GLuint instanceBuffers[4] = {};  // pines, broadleaves, tufts, stones
};

}  // namespace dustrun
