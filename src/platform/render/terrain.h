#pragma once
// A heightfield terrain as data: generated from noise and flat or ramped patches, or given
// explicitly. The TerrainCollider and the renderer both read its heightfield; the object's
// position is the terrain's corner (smallest x and z), heights rise along the object's +y.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/heightfield/heightfield.h"

namespace dustrun {

// A rectangle levelled to a height, or ramped from `height` at its -z edge to `endHeight` at its
// +z edge, blended into the surrounding ground.
struct TerrainPatch {
    float x = 0.0f;          // centre from the terrain's corner, m
    float z = 0.0f;          // centre from the terrain's corner, m
    float sizeX = 10.0f;     // width across the patch, m
    float sizeZ = 10.0f;     // length along the patch, m
    float angle = 0.0f;      // yaw, degrees, + turns the patch's +z toward +x
    float height = 0.0f;     // at the -z edge, m above the terrain's base
    float endHeight = 0.0f;  // at the +z edge, m above the terrain's base
    float blend = 5.0f;      // width of the smooth fall-off around it, m
};

class Terrain : public HeightfieldSource {
  public:
    // ---- designer ----
    Vec3 color{0.74f, 0.63f, 0.45f};  // ground colour, RGB 0..1 (dry dirt)
    float sizeX = 200.0f;             // extent along x, m
    float sizeZ = 200.0f;             // extent along z, m
    float maxHeight = 20.0f;          // top of the noise, m above the base
    int resolution = 129;             // samples per side, 2 to 1025
    float noiseScale = 0.02f;         // noise features per metre of the first octave
    int octaves = 4;
    float persistence = 0.5f;   // amplitude factor from one octave to the next
    float noiseOffsetX = 0.0f;  // shift into the noise, m
    float noiseOffsetZ = 0.0f;  // shift into the noise, m
    std::vector<TerrainPatch> patches;
    // Explicit heights, m above the base, row by row along +z, x fastest; a square number of
    // values. Replaces the noise when given (patches still apply).
    std::vector<float> heightData;

    // ---- designer: what is drawn on it (no effect on physics) ----
    // Detail objects (grass tufts, stones) scattered by seed near the camera: this many tenths
    // per square metre, so 0.01 gives one per 10 m^2 and 0.1 one per m^2 (the "obden" setting).
    float detailObjectDensity = 0.08f;
    float detailObjectDistance = 60.0f;  // m from the camera within which they are drawn
    float treeDistance = 130.0f;         // m from the camera within which trees are drawn
    float treeDensity = 0.003f;          // tree candidates per m^2 (about half grow, in groves)
    float treeMinHeight = 1.0f;  // m above the base: no trees lower (keep drivable flats clear)
    // Screen pixels a coarser patch may be off by before a finer one is drawn: more gives
    // coarser distant terrain (the shape quality).
    float heightmapPixelError = 4.0f;
    int decorationSeed = 1;     // the scatter of detail objects and trees
    float shoreHeight = -0.4f;  // m above the base: wet shore below, sand a little above

    // Applies changed drawing settings now (the renderer re-scatters on the next frame).
    void Flush() { ++decorationVersion_; }
    std::uint64_t decorationVersion() const { return decorationVersion_; }

    void OnStartRunning() override;
    void OnStopRunning() override;

    // ---- run time ----
    // Heights in m above the base, samplesPerSide() squared, row by row along +z; built on first
    // use.
    const std::vector<float>& heights() const { return heightfield().heights(); }
    int samplesPerSide() const { return heightfield().samplesPerSide(); }
    float cellSizeX() const { return heightfield().cellSizeX(); }  // m between samples along x
    float cellSizeZ() const { return heightfield().cellSizeZ(); }  // m between samples along z
    const Heightfield& heightfield() const override;
    // Height above the base at a point given from the corner in metres, on the same triangles
    // the physics collides with; clamped to the edges.
    float LocalHeight(float x, float z) const;
    Vec3 LocalNormal(float x, float z) const;
    // World height of the surface above or below a world point, m, and its world normal.
    float SampleHeight(const Vec3& worldPos) const;
    Vec3 SampleNormal(const Vec3& worldPos) const;
    // Rebuilds the heights from the fields; the collider picks the change up at the next step.
    void Regenerate();
    std::uint64_t version() const override { return version_; }

  private:
    void Build() const;

    mutable Heightfield field_;
    mutable bool built_ = false;
    std::uint64_t version_ = 0;
    std::uint64_t decorationVersion_ = 0;
};

}  // namespace dustrun
