#pragma once
// One mesh in GPU buffers, laid out for the lit shader (location 0 position, 1 normal).
// Move-only; the buffers go with it, so it must die while its GL context is current.
#include <epoxy/gl.h>

namespace dustrun {

struct MeshData;

class GpuMesh {
  public:
    GpuMesh() = default;
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;
    // Reads per-instance data (locations 2 and 3: two vec4 per instance) from `buffer`.
    void AttachInstances(GLuint buffer);
    void DrawInstanced(int count) const;
    // Draws `count` instances whose data are `vec4s` consecutive vec4s each (locations 2 on),
    // read from `buffer` starting at instance `first`.
    void DrawInstancedFrom(GLuint buffer, int vec4s, int first, int count) const;
    bool empty() const { return indexCount_ == 0; }
    GLsizei indexCount() const { return indexCount_; }
    // Encloses a volume (IsClosedMesh): its far faces alone give its shadow.
    bool closed() const { return closed_; }

  private:
    void Release();
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
    bool closed_ = false;
};

}  // namespace dustrun
