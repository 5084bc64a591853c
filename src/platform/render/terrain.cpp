/*
 * Builds a terrain's grid of heights on demand and answers height and normal queries from it. Each
 * query goes through heightfield(), which calls Build; that does its work once and then returns at
 * once until Regenerate clears the built flag. Build takes a base height per sample from explicit
 * data or summed noise, then lets the patches reshape it. World queries convert into the terrain's
 * own space, use the local ones and convert back.
 */
#include "platform/render/terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"

namespace dustrun {

void Terrain::OnStartRunning() { scene().System<RenderWorld>().Add(this); }
void Terrain::OnStopRunning() { scene().System<RenderWorld>().Remove(this); }

namespace {

// Cubic ease from 0 to 1 with zero slope at both ends, so a patch's blend meets the patch and the
// ground without a crease.
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

float PatchBlend(const TerrainPatch& p, float x, float z, float current) {
    float a = glm::radians(p.angle);
    float dx = x - p.x, dz = z - p.z;
    float u = dx * std::cos(a) - dz * std::sin(a);  // across the patch
    float v = dx * std::sin(a) + dz * std::cos(a);  // along the patch
    float hx = std::fabs(p.sizeX) * 0.5f, hz = std::fabs(p.sizeZ) * 0.5f;
    // Distance past the edge on each axis, zero inside, so the fall-off follows the rectangle and
    // rounds its corners.
    float ox = std::max(std::fabs(u) - hx, 0.0f), oz = std::max(std::fabs(v) - hz, 0.0f);
    float outside = std::sqrt(ox * ox + oz * oz);
    // With blend 5, a point 2.5 m outside gets weight 0.5 and one 5 m outside gets 0. A blend of
    // zero cuts off sharply at the edge.
    float weight = outside <= 0.0f  ? 1.0f
                   : p.blend > 0.0f ? Smooth(1.0f - outside / p.blend)
                                    : 0.0f;
    if (weight <= 0.0f) return current;
    // Clamped, so the ground blended in beyond a ramp's ends keeps the height of that end.
    float along = hz > 0.0f ? Clamp01((v + hz) / (2.0f * hz)) : 0.0f;
    float target = p.height + (p.endHeight - p.height) * along;
    return current + (target - current) * weight;
}

}  // namespace

const Heightfield& Terrain::heightfield() const {
    Build();
    return field_;
}

// Only marks the heights stale; the next query rebuilds them. Field changes made after the first
// build have no effect on the heights until this is called.
void Terrain::Regenerate() {
    built_ = false;
    ++version_;
}

void Terrain::Build() const {
    if (built_) return;
    built_ = true;
    int n = std::max(resolution, 2);
    bool explicitData = !heightData.empty();
    if (explicitData) {
        // Rounding guards against a square root that lands just under a whole number; the product
        // below then checks that the count is a true square.
        int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(heightData.size()))));
        if (side < 2 ||
            static_cast<std::size_t>(side) * static_cast<std::size_t>(side) != heightData.size()) {
            DebugLog::Write(
                "Terrain: heightData needs a square number of values (at least 4), has " +
                std::to_string(heightData.size()));
            explicitData = false;
        } else {
            n = side;
        }
    }
    field_.Reset(n, sizeX, sizeZ);
    std::vector<float>& heights = field_.heights();
    float cx = sizeX / static_cast<float>(n - 1), cz = sizeZ / static_cast<float>(n - 1);
    // Sum of the octave weights, 1 + 0.5 + 0.25 + 0.125 = 1.875 by default. Dividing by it keeps
    // maxHeight the scale whatever the octave count.
    float totalAmplitude = 0.0f;
    for (float o = 0, amplitude = 1.0f; o < static_cast<float>(octaves);
         ++o, amplitude *= persistence)
        totalAmplitude += amplitude;
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            float x = static_cast<float>(ix) * cx, z = static_cast<float>(iz) * cz;
            float h = 0.0f;
            if (explicitData) {
                h = heightData[static_cast<std::size_t>(iz * n + ix)];
            } else if (octaves > 0 && totalAmplitude > 0.0f) {
                float amplitude = 1.0f, frequency = noiseScale;
                for (int o = 0; o < octaves; ++o) {
                    h += amplitude * PerlinNoise((x + noiseOffsetX) * frequency,
                                                 (z + noiseOffsetZ) * frequency);
                    amplitude *= persistence;
                    frequency *= 2.0f;
                }
                h = h / totalAmplitude * maxHeight;
            }
            // Patches apply in list order, each on the result of the one before, so a later patch
            // wins where two overlap.
            for (const TerrainPatch& p : patches) h = PatchBlend(p, x, z, h);
            heights[static_cast<std::size_t>(iz * n + ix)] = h;
        }
}

float Terrain::LocalHeight(float x, float z) const { return heightfield().At(x, z).height; }

Vec3 Terrain::LocalNormal(float x, float z) const { return heightfield().At(x, z).normal; }

float Terrain::SampleHeight(const Vec3& worldPos) const {
    const Transform& t = transform();
    Vec3 local = t.InverseTransformPoint(worldPos);
    return t.TransformPoint(Vec3(local.x, LocalHeight(local.x, local.z), local.z)).y;
}

Vec3 Terrain::SampleNormal(const Vec3& worldPos) const {
    const Transform& t = transform();
    Vec3 local = t.InverseTransformPoint(worldPos);
    Vec3 n = LocalNormal(local.x, local.z);
    Vec3 s = t.lossyScale();
    // Normals transform with the inverse scale.
    return glm::normalize(t.rotation() * Vec3(n.x / s.x, n.y / s.y, n.z / s.z));
}

}  // namespace dustrun
