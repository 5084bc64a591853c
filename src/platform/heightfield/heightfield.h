#pragma once
// A square grid of heights and the one triangle lookup that both the renderer's mesh and the
// physics collide with: each cell is split along its diagonal from (x, z+1) to (x+1, z), as
// Bullet's heightfield shape splits it. Coordinates are local: x and z in metres from the grid's
// corner, heights in metres above its base.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class Heightfield {
  public:
    struct Surface {
        float height = 0.0f;   // m above the base
        Vec3 normal{0, 1, 0};  // local, unit
    };

    // Zeroed heights on a grid of `samplesPerSide` squared (at least 2) covering sizeX × sizeZ.
    void Reset(int samplesPerSide, float sizeX, float sizeZ);
    // Row by row along +z, x fastest; writable while building.
    std::vector<float>& heights() { return heights_; }
    const std::vector<float>& heights() const { return heights_; }
    int samplesPerSide() const { return samples_; }
    float sizeX() const { return sizeX_; }
    float sizeZ() const { return sizeZ_; }
    float cellSizeX() const { return cellX_; }  // m between samples along x
    float cellSizeZ() const { return cellZ_; }  // m between samples along z

    // The triangle under a local point (clamped to the edges): height(x, z) = height + slopeX ·
    // (x - x0) + slopeZ · (z - z0), and its index, which two points share when they lie on one
    // triangle.
    struct Plane {
        float x0 = 0.0f, z0 = 0.0f;          // its corner sample, m from the grid's corner
        float height = 0.0f;                 // at that sample, m above the base
        float slopeX = 0.0f, slopeZ = 0.0f;  // rise per metre along x and z
        int triangle = 0;
    };
    Plane PlaneAt(float x, float z) const;
    // Height and normal at a local point, clamped to the edges.
    Surface At(float x, float z) const;
    float HeightAt(float x, float z) const { return At(x, z).height; }

  private:
    std::vector<float> heights_;
    int samples_ = 0;
    float sizeX_ = 0.0f, sizeZ_ = 0.0f;
    float cellX_ = 1.0f, cellZ_ = 1.0f;
    float invCellX_ = 1.0f, invCellZ_ = 1.0f;  // 1/m
};

// A component that holds a heightfield on its object (the object's position is the grid's
// corner, heights rise along its +y). The TerrainCollider reads it without knowing who made it.
class HeightfieldSource : public Component {
  public:
    // Built on first use.
    virtual const Heightfield& heightfield() const = 0;
    // Changes whenever the heights do; colliders and meshes rebuild when it moves on.
    virtual std::uint64_t version() const = 0;
};

// Inline: the wheels ask it for every suspension ray.
inline Heightfield::Plane Heightfield::PlaneAt(float x, float z) const {
    const int n = samples_;
    Plane p;
    if (n < 2) return p;
    float gx = std::clamp(x * invCellX_, 0.0f, static_cast<float>(n - 1));
    float gz = std::clamp(z * invCellZ_, 0.0f, static_cast<float>(n - 1));
    int ix = std::min(static_cast<int>(gx), n - 2);
    int iz = std::min(static_cast<int>(gz), n - 2);
    float fx = gx - static_cast<float>(ix);
    float fz = gz - static_cast<float>(iz);
    const float* row = heights_.data() +
                       static_cast<std::size_t>(iz) * static_cast<std::size_t>(n) +
                       static_cast<std::size_t>(ix);
    const float h00 = row[0], h10 = row[1], h01 = row[n], h11 = row[n + 1];
    bool lower = fx + fz <= 1.0f;
    p.triangle = 2 * (iz * (n - 1) + ix) + (lower ? 0 : 1);
    if (lower) {
        p.x0 = static_cast<float>(ix) * cellX_;
        p.z0 = static_cast<float>(iz) * cellZ_;
        p.height = h00;
        p.slopeX = (h10 - h00) * invCellX_;
        p.slopeZ = (h01 - h00) * invCellZ_;
    } else {
        p.x0 = static_cast<float>(ix + 1) * cellX_;
        p.z0 = static_cast<float>(iz + 1) * cellZ_;
        p.height = h11;
        p.slopeX = (h11 - h01) * invCellX_;
        p.slopeZ = (h11 - h10) * invCellZ_;
    }
    return p;
}

}  // namespace dustrun
