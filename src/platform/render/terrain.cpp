#include "platform/render/terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/render_world.h"

namespace dustrun {

void Terrain::OnEnable() { scene().System<RenderWorld>().Add(this); }
void Terrain::OnDisable() { scene().System<RenderWorld>().Remove(this); }

namespace {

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
    float ox = std::max(std::fabs(u) - hx, 0.0f), oz = std::max(std::fabs(v) - hz, 0.0f);
    float outside = std::sqrt(ox * ox + oz * oz);
    float weight = outside <= 0.0f  ? 1.0f
                   : p.blend > 0.0f ? Smooth(1.0f - outside / p.blend)
                                    : 0.0f;
    if (weight <= 0.0f) return current;
    float along = hz > 0.0f ? Clamp01((v + hz) / (2.0f * hz)) : 0.0f;
    float target = p.height + (p.endHeight - p.height) * along;
    return current + (target - current) * weight;
}

}  // namespace

int Terrain::samplesPerSide() const {
    Build();
    return samples_;
}

const std::vector<float>& Terrain::heights() const {
    Build();
    return heights_;
}

float Terrain::cellSizeX() const { return sizeX / static_cast<float>(samplesPerSide() - 1); }
float Terrain::cellSizeZ() const { return sizeZ / static_cast<float>(samplesPerSide() - 1); }

void Terrain::Regenerate() {
    built_ = false;
    ++version_;
    if (auto* collider = GetComponent<TerrainCollider>()) collider->Refresh();
}

void Terrain::Build() const {
    if (built_) return;
    built_ = true;
    int n = std::max(resolution, 2);
    bool explicitData = !heightData.empty();
    if (explicitData) {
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
    samples_ = n;
    heights_.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0f);
    float cx = sizeX / static_cast<float>(n - 1), cz = sizeZ / static_cast<float>(n - 1);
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
            for (const TerrainPatch& p : patches) h = PatchBlend(p, x, z, h);
            heights_[static_cast<std::size_t>(iz * n + ix)] = h;
        }
}

// The triangle of the heightfield under a local point: each cell is split along its diagonal
// from (x, z+1) to (x+1, z), as the collision field is.
Terrain::SurfacePoint Terrain::SurfaceAt(float x, float z) const {
    int n = samplesPerSide();
    float gx = Clamp(x / cellSizeX(), 0.0f, static_cast<float>(n - 1));
    float gz = Clamp(z / cellSizeZ(), 0.0f, static_cast<float>(n - 1));
    int ix = std::min(static_cast<int>(gx), n - 2);
    int iz = std::min(static_cast<int>(gz), n - 2);
    float fx = gx - static_cast<float>(ix);
    float fz = gz - static_cast<float>(iz);
    auto at = [&](int i, int k) {
        return heights_[static_cast<std::size_t>((iz + k) * n + ix + i)];
    };
    SurfacePoint p;
    if (fx + fz <= 1.0f) {
        p.dhdx = at(1, 0) - at(0, 0);
        p.dhdz = at(0, 1) - at(0, 0);
        p.height = at(0, 0) + p.dhdx * fx + p.dhdz * fz;
    } else {
        p.dhdx = at(1, 1) - at(0, 1);
        p.dhdz = at(1, 1) - at(1, 0);
        p.height = at(1, 1) - p.dhdx * (1.0f - fx) - p.dhdz * (1.0f - fz);
    }
    return p;
}

float Terrain::LocalHeight(float x, float z) const { return SurfaceAt(x, z).height; }

Vec3 Terrain::LocalNormal(float x, float z) const {
    SurfacePoint p = SurfaceAt(x, z);
    return glm::normalize(Vec3(-p.dhdx / cellSizeX(), 1.0f, -p.dhdz / cellSizeZ()));
}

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
