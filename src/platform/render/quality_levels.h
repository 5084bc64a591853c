#pragma once
// The engine's named quality levels, lowest first. A level is what the renderer spends: shadow
// map size and reach, how soft shadow edges are, how the ground is shaded, how coarse terrain
// and round meshes may get, how many detail objects and how far trees are drawn (as factors on
// the terrain's own settings), texture filtering, the image size on a software rasteriser, and
// whether the full-screen post-processing passes run. The game switches levels by index; the
// renderer reads current() every frame, so a change shows on the next frame.
//
//   0 "Low"     shadows 1024 px over 45 m, 4 taps; ground from 3 texture taps; terrain pixel
//               error x2, round meshes coarser sooner; detail x0.5, trees x0.7; bilinear; no
//               post-processing; on a software rasteriser the scene at half the window's size,
//               shadows redrawn every other frame, shrunk ground textures read at their
//               nearest texel.
//   1 "Medium"  shadows 2048 px over 70 m, 9 taps; every ground layer and the near grain;
//               detail x1, trees x1; trilinear, 4x anisotropic; post-processing; on a software
//               rasteriser the scene at 0.6 of the window's size.
//   2 "High"    shadows 2048 px over 100 m, 16 taps; detail x1.5, trees x1.25; trilinear,
//               16x anisotropic; post-processing with bloom at full strength; on a software
//               rasteriser the scene at 0.6 of the window's size.
//
// Software rasterisers (llvmpipe, softpipe) pay per pixel and texel read, so the renderer caps
// every level there at 1024 px shadow maps, 4 shadow taps and bilinear filtering without
// anisotropy.
#include <cstdint>
#include <string>
#include <vector>

namespace dustrun {

enum class TextureFiltering { Bilinear, Trilinear };

struct QualityLevel {
    std::string name;
    int shadowMapSize = 1024;          // texels per side of the sun's shadow map; 0 = no shadows
    float shadowDistance = 45.0f;      // m around the camera that the shadow map covers
    int shadowFilterTaps = 4;          // depth samples per pixel; more gives softer edges
    float detailDensityScale = 1.0f;   // multiplies the terrain's detail-object density
    float treeDistanceScale = 1.0f;    // multiplies the terrain's tree distance
    float objectDetailScale = 1.0f;    // multiplies a round mesh's on-screen size when its level
                                       // of detail is picked: below 1, coarser sooner
    float softwareRenderScale = 1.0f;  // on a software rasteriser only: the share of the window's
                                       // width and height the scene is drawn at
    bool softwareHardShadows = false;  // on a software rasteriser only: the shadow map is read
                                       // at its nearest texel, one read instead of a 2x2 blend
    int softwareShadowInterval = 1;    // on a software rasteriser only: the shadow map is redrawn
                                       // every this many frames (sooner if the view moved far)
    bool softwarePointMinify = false;  // on a software rasteriser only: ground textures shrunk
                                       // on screen are read at their nearest texel (one read,
                                       // not four); enlarged ones stay smooth
    float terrainErrorScale = 1.0f;    // multiplies the terrain's heightmap pixel error
    bool detailedTerrain = true;       // every ground layer and the near grain; else grass and
                                       // dirt only, the rest tinted from them
    TextureFiltering filtering = TextureFiltering::Trilinear;
    int anisotropy = 1;           // anisotropic filtering samples, 1 = off
    bool postProcessing = false;  // the post-processing volume's passes run
    float bloomScale = 1.0f;      // multiplies the profile's bloom
};

class QualitySettings {
  public:
    // The three built-in levels above.
    QualitySettings();
    // Replaces the levels (tests, a port with its own list); at least one; the current level
    // is clamped into the new list.
    explicit QualitySettings(std::vector<QualityLevel> levels);

    const std::vector<QualityLevel>& levels() const { return levels_; }
    std::vector<std::string> names() const;
    int count() const { return static_cast<int>(levels_.size()); }

    int GetQualityLevel() const { return current_; }
    const QualityLevel& current() const { return levels_[static_cast<std::size_t>(current_)]; }
    // Switches level; an index outside the list is clamped to the nearest level. Expensive
    // changes (shadow maps re-made at a new size) happen on the next frame either way: the flag
    // is kept for callers that state it.
    void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // Bumped by every change, so a renderer can tell when to rebuild.
    std::uint64_t version() const { return version_; }

  private:
    std::vector<QualityLevel> levels_;
    int current_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace dustrun
