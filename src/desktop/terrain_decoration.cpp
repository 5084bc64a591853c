/*
 * Decides where trees, grass tufts and stones stand on a terrain, and with what size, colour and
 * turn. BuildDecorationMask first gathers the ground taken by roads, road pieces and water; the
 * scatter functions then propose points and keep those that the mask, the terrain's bounds, its
 * height and its slope allow. Trees are scattered over the whole terrain and thinned by distance
 * in CullTrees, while detail is generated only round the camera. Randomness comes from hashes of
 * grid cells and the terrain's seed, so the same inputs give the same decoration.
 */
#include "desktop/terrain_decoration.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"
#include "platform/render/road_piece.h"
#include "platform/render/road_ribbon.h"
#include "platform/render/terrain.h"
#include "platform/render/water_surface.h"

namespace dustrun {
namespace {

// Side of a grid cell for detail, 64 square metres in area. It is also part of the random pattern:
// changing it moves every tuft and stone.
constexpr float kDetailCell = 8.0f;  // m

// Scrambles the bits so that neighbouring cells get unrelated values. Unsigned arithmetic wraps,
// so overflow is well defined. Zero maps to zero, which is why Next adds a constant before mixing.
std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// A small random sequence that depends on its starting state alone. The order of Next calls is
// part of the result: an extra draw in the middle changes every value after it.
struct Sequence {
    std::uint32_t state;
    float Next() {
        state = Mix(state + 0x9E3779B9u);
        // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and
        // never reaches 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// Whether a world point is ground that may carry decoration; `height` gets the surface height.
bool Growable(const Terrain& t, const DecorationMask& mask, float x, float z, float margin,
              float maxSlope, float minHeight, float& height, Vec3& normal) {
    if (mask.Blocked(x, z, margin)) return false;
    // From here on the point is in the terrain's own space, where the ground runs from 0 to sizeX
    // and 0 to sizeZ; minHeight is compared in that space too.
    Vec3 local = t.transform().InverseTransformPoint(Vec3(x, 0.0f, z));
    if (local.x < 0.0f || local.z < 0.0f || local.x > t.sizeX || local.z > t.sizeZ) return false;
    float h = t.LocalHeight(local.x, local.z);
    if (h < minHeight) return false;
    normal = t.LocalNormal(local.x, local.z);
    // The slope is 1 minus the upward part of the unit normal: 0 on flat ground, while a limit of
    // 0.3 allows about 45 degrees.
    if (1.0f - normal.y > maxSlope) return false;
    // Written only on success and back in world space, ready to use as the instance's y.
    height = t.transform().TransformPoint(Vec3(local.x, h, local.z)).y;
    return true;
}

}  // namespace

// Covers a turned rectangle with rows of overlapping discs, so Blocked needs just one test for
// roads and pieces. The direction along must be a unit vector. A 20 x 30 m piece gives 2 rows of
// width 10 with radius 5, their centres 5 m either side of the middle, and 15 steps of 2 m, so 16
// discs a row. The discs at the two ends reach a radius beyond the rectangle.
void DecorationMask::AddRectangle(Vec2 center, Vec2 along, float sizeX, float sizeZ) {
    constexpr float kRowWidth = 12.0f;  // m: discs stay well inside a bucket
    constexpr float kStep = 2.0f;       // m between discs along a row at most
    if (sizeX <= 0.0f || sizeZ <= 0.0f) return;
    Vec2 across(along.y, -along.x);
    int rows = std::max(1, static_cast<int>(std::ceil(sizeX / kRowWidth)));
    float width = sizeX / static_cast<float>(rows), radius = width * 0.5f;
    // Steps are no longer than the radius, so discs on a narrow strip still overlap: a 1 m wide
    // one is stepped by at most 0.5 m.
    int steps = std::max(1, static_cast<int>(std::ceil(sizeZ / std::min(kStep, radius))));
    for (int i = 0; i < rows; ++i) {
        Vec2 row = center + across * (-sizeX * 0.5f + width * (static_cast<float>(i) + 0.5f));
        for (int k = 0; k <= steps; ++k) {
            float t = sizeZ * (static_cast<float>(k) / static_cast<float>(steps) - 0.5f);
            discs.push_back({row + along * t, radius});
        }
    }
}

DecorationMask BuildDecorationMask(const RenderWorld& world) {
    DecorationMask mask;
    for (const RoadRibbon* road : world.roads())
        for (const Vec3& p : road->Centreline())
            mask.discs.push_back({{p.x, p.z}, road->width * 0.5f + road->vergeWidth});
    for (const RoadPiece* piece : world.roadPieces()) {
        const Transform& t = piece->transform();
        // The absolute scale keeps a mirrored piece's size positive; AddRectangle ignores sizes of
        // zero or less.
        Vec3 c = t.position(), f = t.forward(), scale = glm::abs(t.lossyScale());
        Vec2 along(f.x, f.z);
        if (glm::dot(along, along) < 1e-8f) continue;  // stood on end: covers no ground
        // The forward direction is flattened to the ground and normalised again, since tilt
        // shortens it.
        mask.AddRectangle({c.x, c.z}, glm::normalize(along), piece->sizeX * scale.x,
                          piece->sizeZ * scale.z);
    }
    for (const WaterSurface* w : world.waters()) {
        Vec3 c = w->transform().position();
        // In these 2D vectors, y holds the world's z.
        mask.boxes.push_back({{c.x - w->sizeX * 0.5f, c.z - w->sizeZ * 0.5f},
                              {c.x + w->sizeX * 0.5f, c.z + w->sizeZ * 0.5f}});
    }
    // Comes after the last disc, because the buckets store indices into the list and a disc added
    // later would not be found through them.
    mask.Finalize();
    return mask;
}

// Files each disc under the one bucket that holds its centre, so Blocked tests only discs nearby.
// Boxes stay in their plain list.
void DecorationMask::Finalize() {
    buckets_.clear();
    // With no discs the grid stays empty, and Blocked falls back to looping over the empty list.
    if (discs.empty()) return;
    float lx = 1e30f, lz = 1e30f, hx = -1e30f, hz = -1e30f;
    for (const Disc& d : discs) {
        lx = std::min(lx, d.center.x), lz = std::min(lz, d.center.y);
        hx = std::max(hx, d.center.x), hz = std::max(hz, d.center.y);
    }
    // The grid keeps a spare bucket on each side: centres in columns 3 to 5 give a first column of
    // 2 and a width of 5, so columns 2 to 6.
    bx0_ = static_cast<int>(std::floor(lx / kBucket)) - 1;
    bz0_ = static_cast<int>(std::floor(lz / kBucket)) - 1;
    bw_ = static_cast<int>(std::floor(hx / kBucket)) - bx0_ + 2;
    bh_ = static_cast<int>(std::floor(hz / kBucket)) - bz0_ + 2;
    buckets_.assign(static_cast<std::size_t>(bw_ * bh_), {});
    for (int i = 0; i < static_cast<int>(discs.size()); ++i) {
        int bx =
            static_cast<int>(std::floor(discs[static_cast<std::size_t>(i)].center.x / kBucket));
        int bz =
            static_cast<int>(std::floor(discs[static_cast<std::size_t>(i)].center.y / kBucket));
        buckets_[static_cast<std::size_t>((bz - bz0_) * bw_ + (bx - bx0_))].push_back(i);
    }
}

bool DecorationMask::Blocked(float x, float z, float margin) const {
    auto inside = [&](const Disc& d) {
        float r = d.radius + margin;
        float ex = x - d.center.x, ez = z - d.center.y;
        // Squared distances avoid a root; a point exactly on the rim is not blocked.
        return ex * ex + ez * ez < r * r;
    };
    if (buckets_.empty()) {
        for (const Disc& d : discs)
            if (inside(d)) return true;
    } else {
        int bx = static_cast<int>(std::floor(x / kBucket)) - bx0_;
        int bz = static_cast<int>(std::floor(z / kBucket)) - bz0_;
        // A disc is listed only under its centre's bucket, so the neighbours are searched too.
        // This finds every disc as long as radius plus margin is no more than a bucket's width.
        for (int j = bz - 1; j <= bz + 1; ++j)
            for (int i = bx - 1; i <= bx + 1; ++i) {
                // Points beyond the grid are valid input: they just meet fewer buckets, or none.
                if (i < 0 || j < 0 || i >= bw_ || j >= bh_) continue;
                for (int k : buckets_[static_cast<std::size_t>(j * bw_ + i)])
                    if (inside(discs[static_cast<std::size_t>(k)])) return true;
            }
    }
    for (const Box& b : boxes)
        if (x > b.min.x - margin && x < b.max.x + margin && z > b.min.y - margin &&
            z < b.max.y + margin)
            return true;
    return false;
}

std::vector<TreeInstance> ScatterTrees(const Terrain& t, const DecorationMask& mask) {
    std::vector<TreeInstance> trees;
    if (t.treeDensity <= 0.0f) return trees;
    // One candidate per cell of the size that gives the density, jittered inside it.
    float cell = 1.0f / std::sqrt(t.treeDensity);
    Vec3 corner = t.transform().position();
    // Rounded down, so a strip narrower than a cell at the far edges gets no candidates. A density
    // of 0.01 per square metre gives 10 m cells, so a 500 m square has 50 x 50 candidates.
    int nx = static_cast<int>(t.sizeX / cell), nz = static_cast<int>(t.sizeZ / cell);
    for (int iz = 0; iz < nz; ++iz)
        for (int ix = 0; ix < nx; ++ix) {
            // Each cell starts its own sequence, so rejecting one candidate does not alter the
            // trees in other cells.
            Sequence r{Mix(static_cast<std::uint32_t>(ix * 7919 + iz * 104729) ^
                           static_cast<std::uint32_t>(t.decorationSeed) * 2654435761u)};
            float x = corner.x + (static_cast<float>(ix) + r.Next()) * cell;
            float z = corner.z + (static_cast<float>(iz) + r.Next()) * cell;
            // Trees gather in groves: skip most candidates outside the noise's groves.
            float grove = PerlinNoise(x * 0.012f + 13.0f, z * 0.012f + 7.0f);
            // The chance of keeping a candidate rises with the square of the noise: about 0.2 at
            // 0.3, 0.55 at 0.5, and certain from about 0.68.
            if (r.Next() > grove * grove * 2.2f) continue;
            float h = 0.0f;
            Vec3 n;
            // Trees keep 4 m clear of masked ground and stand at least 0.6 m above the shore, or
            // higher where the terrain's own limit asks for it.
            if (!Growable(t, mask, x, z, 4.0f, 0.3f,
                          std::max(t.treeMinHeight, t.shoreHeight + 0.6f), h, n))
                continue;
            TreeInstance tree;
            tree.kind = r.Next() < 0.55f ? TreeKind::Pine : TreeKind::Broadleaf;
            // Sunk 0.2 m so that the trunk's downhill side still meets the ground on a slope.
            tree.position = Vec3(x, h - 0.2f, z);
            tree.scale = 0.65f + 0.7f * r.Next();
            float shade = 0.8f + 0.4f * r.Next();
            tree.color = tree.kind == TreeKind::Pine ? Vec3(0.13f, 0.3f, 0.14f) * shade
                                                     : Vec3(0.3f, 0.44f, 0.16f) * shade;
            tree.yaw = r.Next() * 6.2831853f;
            trees.push_back(tree);
        }
    return trees;
}

int CullTrees(const std::vector<TreeInstance>& trees, const Vec3& camera, float distance,
              std::vector<DecorationInstance> (&out)[static_cast<int>(TreeKind::Count)]) {
    // The lists are emptied first because the caller passes the same ones again; clearing leaves
    // their capacity in place.
    for (auto& list : out) list.clear();
    float d2 = distance * distance;
    int kept = 0;
    for (const TreeInstance& t : trees) {
        // Distance is measured over the ground, ignoring height. That is never more than the full
        // distance kInstancedVertex fades by, so a tree dropped here would have faded out already
        // if the fade ends within this distance.
        float dx = t.position.x - camera.x, dz = t.position.z - camera.z;
        if (dx * dx + dz * dz > d2) continue;
        out[static_cast<int>(t.kind)].push_back(
            {glm::vec4(t.position, t.scale), glm::vec4(t.color, t.yaw)});
        ++kept;
    }
    return kept;
}

void ScatterDetail(const Terrain& t, const DecorationMask& mask, const Vec3& camera,
                   float perSquareMetre, float distance, std::vector<DecorationInstance>& tufts,
                   std::vector<DecorationInstance>& stones) {
    tufts.clear();
    stones.clear();
    if (perSquareMetre <= 0.0f || distance <= 0.0f) return;
    float expected = perSquareMetre * kDetailCell * kDetailCell;
    // Cells are counted from the world's origin, not from the camera, so detail stays in place as
    // the camera moves. Flooring keeps this right below zero: a camera at 5 with a distance of 20
    // covers cells -2 to 3.
    int c0x = static_cast<int>(std::floor((camera.x - distance) / kDetailCell));
    int c1x = static_cast<int>(std::floor((camera.x + distance) / kDetailCell));
    int c0z = static_cast<int>(std::floor((camera.z - distance) / kDetailCell));
    int c1z = static_cast<int>(std::floor((camera.z + distance) / kDetailCell));
    float d2 = distance * distance;
    for (int cz = c0z; cz <= c1z; ++cz)
        for (int cx = c0x; cx <= c1x; ++cx) {
            Sequence r{Mix(static_cast<std::uint32_t>(cx * 73856093) ^
                           static_cast<std::uint32_t>(cz * 19349663) ^
                           static_cast<std::uint32_t>(t.decorationSeed + 17) * 83492791u)};
            // The fraction becomes a chance of one more: 0.05 per square metre expects 3.2 in a
            // cell, so 3 always and a fourth in about one cell of five.
            int count = static_cast<int>(expected);
            if (r.Next() < expected - static_cast<float>(count)) ++count;
            for (int k = 0; k < count; ++k) {
                float x = (static_cast<float>(cx) + r.Next()) * kDetailCell;
                float z = (static_cast<float>(cz) + r.Next()) * kDetailCell;
                // Everything random is drawn before the first rejection. The distance test depends
                // on the camera, so drawing after it would make later items in the cell change as
                // the camera moves.
                float kind = r.Next(), size = r.Next(), yaw = r.Next() * 6.2831853f,
                      shade = r.Next();
                float dx = x - camera.x, dz = z - camera.z;
                if (dx * dx + dz * dz > d2) continue;
                float h = 0.0f;
                Vec3 n;
                if (!Growable(t, mask, x, z, 0.5f, 0.45f, t.shoreHeight + 0.3f, h, n)) continue;
                // About 82 in 100 candidates are tufts and the rest stones; size and shade then
                // mean different ranges for each.
                if (kind < 0.82f)
                    tufts.push_back(
                        {glm::vec4(x, h, z, 0.5f + 0.7f * size),
                         glm::vec4(Vec3(0.34f, 0.45f, 0.17f) * (0.7f + 0.6f * shade), yaw)});
                else
                    stones.push_back(
                        {glm::vec4(x, h - 0.03f, z, 0.15f + 0.35f * size),
                         glm::vec4(Vec3(0.5f, 0.48f, 0.44f) * (0.7f + 0.5f * shade), yaw)});
            }
        }
}

}  // namespace dustrun
