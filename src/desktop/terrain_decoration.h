#pragma once
// What grows on a terrain, scattered by its seed: trees over the whole terrain (kept once and
// culled by distance each frame) and detail objects (grass tufts, stones) in cells around the
// camera. Nothing grows on roads, in water, on steep rock or below the shore.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace dustrun {

class RenderWorld;
class Terrain;

// The layout the instanced shaders read: place = position and scale, tint = colour and yaw.
struct DecorationInstance {
    glm::vec4 place;
    glm::vec4 tint;
};

enum class TreeKind { Pine, Broadleaf, Count };

struct TreeInstance {
    Vec3 position{0.0f};            // world, m, foot of the trunk
    float scale = 1.0f;             // of the kind's 10 m model
    Vec3 color{0.2f, 0.4f, 0.15f};  // crown
    float yaw = 0.0f;               // radians
    TreeKind kind = TreeKind::Pine;
};

// Areas kept free of decoration, in world x-z: discs (road samples) and rectangles (water).
struct DecorationMask {
    struct Disc {
        Vec2 center;
        float radius;  // m
    };
    struct Box {
        Vec2 min, max;
    };
    std::vector<Disc> discs;
    std::vector<Box> boxes;
    // A turned rectangle (a road piece) as rows of discs along `along` (unit, x-z), `sizeX`
    // across and `sizeZ` along it; the discs may reach half a row's width past its ends.
    void AddRectangle(Vec2 center, Vec2 along, float sizeX, float sizeZ);
    // Sorts the discs into buckets for quick look-ups; call after filling, before Blocked.
    void Finalize();
    // Inside a shape or within `margin` m of one (margins up to 8 m).
    bool Blocked(float x, float z, float margin) const;

  private:
    static constexpr float kBucket = 24.0f;  // m; discs are at most kBucket - 8 m across
    std::vector<std::vector<int>> buckets_;
    int bx0_ = 0, bz0_ = 0, bw_ = 0, bh_ = 0;
};

// The mask of a scene: its road ribbons with their verges, road pieces and water surfaces.
DecorationMask BuildDecorationMask(const RenderWorld& world);

// Every tree of the terrain: treeDensity per m^2 on gentle ground above the shore, off the mask.
std::vector<TreeInstance> ScatterTrees(const Terrain& terrain, const DecorationMask& mask);

// The trees within `distance` of the camera into one list per kind (cleared first), with the
// tint's alpha carrying the yaw. Returns how many were kept.
int CullTrees(const std::vector<TreeInstance>& trees, const Vec3& camera, float distance,
              std::vector<DecorationInstance> (&out)[static_cast<int>(TreeKind::Count)]);

// Detail objects around the camera: `perSquareMetre` of them within `distance`, in 8 m cells
// whose content depends only on the seed and the cell, so they stay put as the camera moves.
void ScatterDetail(const Terrain& terrain, const DecorationMask& mask, const Vec3& camera,
                   float perSquareMetre, float distance, std::vector<DecorationInstance>& tufts,
                   std::vector<DecorationInstance>& stones);

}  // namespace dustrun
