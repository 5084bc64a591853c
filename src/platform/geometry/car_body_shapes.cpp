#include "platform/geometry/car_body_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "platform/geometry/car_body_profiles.h"

namespace dustrun {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBevelX = 0.03f;       // rounding of the long edges, share of the width
constexpr float kBevelY = 0.045f;      // and of the height
constexpr float kPlanRound = 0.05f;    // the corners seen from above: width lost at the ends
constexpr float kPlanLength = 0.035f;  // over this much of the length
constexpr float kSmoothCos = 0.64f;    // faces closer than about 50 degrees shade as one surface
constexpr float kStripeLift = 0.006f;  // the stripe's paint stands off the body

// Half a cross-section, from the middle of the floor round the flank to the middle of the top:
// floor, the well's inner wall, the well's roof, the lower bevel, the flank, the glasshouse
// side, the upper bevel, the fender top, its slope down to the bonnet, the bonnet or roof, the
// stripe's lane.
constexpr int kHalfRing = 12;
constexpr int kRing = 2 * kHalfRing - 2;  // the middle points are shared by both halves
enum Segment {
    kFloor,
    kWellWall,
    kWellRoof,
    kLowBevel,
    kFlank,
    kGlassSide,
    kTopBevel,
    kFenderTop,
    kFenderSlope,
    kTop,
    kStripeLane
};

struct Station {
    float z;
    int forcedWell;  // the well this station stands at the edge of, inside it; -1 none
    int order;       // among stations at the same z
};

float TopAt(const CarBodyProfile& p, float z) {
    const auto& t = p.top;
    if (z >= t.front().z) return t.front().y;
    for (std::size_t i = 1; i < t.size(); ++i)
        if (z >= t[i].z) {
            float span = t[i - 1].z - t[i].z;
            float f = span > 0.0f ? (z - t[i].z) / span : 0.0f;
            return t[i].y + (t[i - 1].y - t[i].y) * f;
        }
    return t.back().y;
}

float HalfWidthAt(float z) {
    float t = std::clamp((std::abs(z) - (0.5f - kPlanLength)) / kPlanLength, 0.0f, 1.0f);
    return 0.5f - kPlanRound * (1.0f - std::sqrt(1.0f - t * t));
}

float WellCentre(const CarBodyProfile& p, int well) { return well == 0 ? p.archZ : -p.archZ; }

// The height of the wells' roof at z; 0 outside them.
float WellTopAt(const CarBodyProfile& p, float z, int forcedWell) {
    if (!p.arches) return 0.0f;
    float y = 0.0f;
    for (int w = 0; w < 2; ++w) {
        float dz = z - WellCentre(p, w);
        if (std::abs(dz) < p.archRz * 0.9999f || w == forcedWell) {
            float f = std::max(0.0f, 1.0f - (dz / p.archRz) * (dz / p.archRz));
            y = std::max(y, p.archY + p.archRy * std::sqrt(f));
        }
    }
    return y;
}

constexpr float kFenderReach = 1.6f;  // the bulge runs this many well radii along the body
constexpr float kFenderRise = 0.07f;  // and stands this far over the well's roof

float FenderTopAt(const CarBodyProfile& p, float z) {
    if (!p.arches) return 0.0f;
    float y = 0.0f;
    for (int w = 0; w < 2; ++w) {
        float dz = (z - WellCentre(p, w)) / (p.archRz * kFenderReach);
        if (std::abs(dz) < 1.0f)
            y = std::max(y, p.archY + (p.archRy + kFenderRise) * std::sqrt(1.0f - dz * dz));
    }
    return y;
}

// The half-section at a station, in unit-box terms (y from 0 underneath to 1 on the roof).
std::array<Vec3, kHalfRing> HalfRing(const CarBodyProfile& p, const Station& s) {
    float w = HalfWidthAt(s.z);
    float top = TopAt(p, s.z);
    float well = WellTopAt(p, s.z, s.forcedWell);
    // Room over the well for both bevels.
    float outer = std::max({top, FenderTopAt(p, s.z), well + 2.0f * kBevelY + 0.01f});
    auto widthAt = [&](float y) {
        if (y <= p.belt || p.belt >= 1.0f) return w;
        return w * (1.0f - (1.0f - p.roofWidth) * (y - p.belt) / (1.0f - p.belt));
    };
    float wTop = widthAt(outer);
    float belt = std::clamp(p.belt, well + kBevelY, outer - kBevelY);
    float wellX = std::clamp(p.wellX, p.stripeHalf + 0.1f, w - kBevelX);
    float fender = std::min(wellX - 0.02f, wTop - kBevelX - 0.01f);
    float slope = std::max(fender - 0.05f, p.stripeHalf + 0.01f);
    return {Vec3(0, 0, s.z),
            Vec3(wellX, 0, s.z),
            Vec3(wellX, well, s.z),
            Vec3(w - kBevelX, well, s.z),
            Vec3(w, well + kBevelY, s.z),
            Vec3(w, belt, s.z),
            Vec3(wTop, outer - kBevelY, s.z),
            Vec3(wTop - kBevelX, outer, s.z),
            Vec3(fender, outer, s.z),
            Vec3(slope, top, s.z),
            Vec3(p.stripeHalf, top, s.z),
            Vec3(0, top, s.z)};
}

// The half-section's segment that full-ring segment j lies on.
int SegmentOf(int j) { return j < kHalfRing - 1 ? j : kRing - 1 - j; }

std::vector<Station> Stations(const CarBodyProfile& p, int detail) {
    // The coarsest level keeps only the profile's own points, the glass edges and the wells.
    static constexpr int kLength[3] = {28, 12, 0}, kWell[3] = {10, 5, 3}, kFender[3] = {4, 2, 1},
                         kEnd[3] = {3, 1, 0};
    detail = std::clamp(detail, 0, 2);
    std::vector<float> zs;
    for (int i = 0; i <= kLength[detail]; ++i)
        zs.push_back(0.5f -
                     static_cast<float>(i) / static_cast<float>(std::max(kLength[detail], 1)));
    zs.push_back(0.5f);
    zs.push_back(-0.5f);
    for (const ProfilePoint2& t : p.top) zs.push_back(t.z);
    for (int i = 1; i <= kEnd[detail]; ++i) {
        float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(kEnd[detail] + 1);
        float z = 0.5f - kPlanLength * (1.0f - std::cos(a));
        zs.push_back(z);
        zs.push_back(-z);
    }
    for (float z : {p.cowl, p.roofFront, p.roofRear, p.rearBase, p.sideFront, p.sideRear})
        zs.push_back(z);
    if (p.pillarHalf > 0.0f)
        for (float c : p.pillars) {
            zs.push_back(c - p.pillarHalf);
            zs.push_back(c + p.pillarHalf);
        }
    std::vector<Station> out;
    if (p.arches)
        for (int w = 0; w < 2; ++w) {
            float c = WellCentre(p, w);
            for (int i = 1; i < kWell[detail]; ++i)
                zs.push_back(c + p.archRz * std::cos(kPi * static_cast<float>(i) /
                                                     static_cast<float>(kWell[detail])));
            for (int i = 1; i < 2 * kFender[detail]; ++i)
                zs.push_back(c + p.archRz * kFenderReach *
                                     std::cos(kPi * static_cast<float>(i) /
                                              static_cast<float>(2 * kFender[detail])));
            // The well's edge: one station outside, one inside, so the opening's sides are
            // upright walls.
            out.push_back({c + p.archRz, -1, 0});
            out.push_back({c + p.archRz, w, 1});
            out.push_back({c - p.archRz, w, 0});
            out.push_back({c - p.archRz, -1, 1});
        }
    for (float z : zs) {
        if (z > 0.5f || z < -0.5f) continue;
        bool nearEdge = false;
        for (const Station& e : out) nearEdge = nearEdge || std::abs(e.z - z) < 2e-3f;
        if (!nearEdge) out.push_back({z, -1, 0});
    }
    std::sort(out.begin(), out.end(), [](const Station& a, const Station& b) {
        return a.z != b.z ? a.z > b.z : a.order < b.order;
    });
    std::vector<Station> unique;
    for (const Station& s : out)
        if (unique.empty() || unique.back().z - s.z > 2e-3f || s.forcedWell >= 0 ||
            unique.back().forcedWell >= 0)
            unique.push_back(s);
    return unique;
}

bool InPillar(const CarBodyProfile& p, float z) {
    if (p.pillarHalf <= 0.0f) return false;
    for (float c : p.pillars)
        if (std::abs(z - c) < p.pillarHalf) return true;
    return false;
}

bool OverScreens(const CarBodyProfile& p, float z) {
    return (z < p.cowl && z > p.roofFront) || (z < p.roofRear && z > p.rearBase);
}

bool IsGlass(const CarBodyProfile& p, int segment, float z) {
    if (segment >= kFenderTop) return OverScreens(p, z);
    if (segment == kGlassSide)
        return z < p.sideFront && z > p.sideRear && !InPillar(p, z) && TopAt(p, z) > p.belt + 0.12f;
    return false;
}

// Triangles with two corners in one place are dropped. A flat sliver of three points on a line
// is kept: where a well's edge meets the flank it joins the long edge on one side to the two
// short ones on the other, so body and glass make a closed skin (the shadow pass relies on it).
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    auto same = [](Vec3 p, Vec3 q) { return glm::length(p - q) < 1e-5f; };
    if (same(pa, pb) || same(pb, pc) || same(pc, pa)) return;
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Every quad of the loft whose part is `part`, with normals smoothed across gentle bends.
void AddLoft(MeshData& m, const CarBodyProfile& p, const std::vector<Station>& stations,
             CarBodyPart part) {
    const std::size_t rows = stations.size();
    std::vector<std::array<Vec3, kRing>> rings(rows);
    for (std::size_t s = 0; s < rows; ++s) {
        auto half = HalfRing(p, stations[s]);
        for (int j = 0; j < kRing; ++j) {
            Vec3 v = j < kHalfRing ? half[static_cast<std::size_t>(j)]
                                   : half[static_cast<std::size_t>(kRing - j)] * Vec3(-1, 1, 1);
            rings[s][static_cast<std::size_t>(j)] = v;
        }
    }
    auto corner = [&](std::size_t s, int j) {
        return rings[s][static_cast<std::size_t>((j % kRing + kRing) % kRing)];
    };
    // Area-weighted normal of quad (s, j): from station s to s + 1, ring point j to j + 1.
    auto faceNormal = [&](std::size_t s, int j) {
        return glm::cross(corner(s + 1, j + 1) - corner(s, j), corner(s, j + 1) - corner(s + 1, j));
    };
    auto smoothNormal = [&](std::size_t s, int j, Vec3 own) {
        // The quads round grid point (s, j) that bend less than the threshold from this one.
        Vec3 ownUnit = glm::normalize(own), sum(0.0f);
        for (int ds = -1; ds <= 0; ++ds)
            for (int dj = -1; dj <= 0; ++dj) {
                long qs = static_cast<long>(s) + ds;
                if (qs < 0 || qs + 1 >= static_cast<long>(rows)) continue;
                Vec3 n = faceNormal(static_cast<std::size_t>(qs), j + dj);
                float len = glm::length(n);
                if (len < 1e-9f || glm::dot(n / len, ownUnit) < kSmoothCos) continue;
                sum += n;
            }
        return glm::length(sum) > 1e-9f ? glm::normalize(sum) : ownUnit;
    };
    const bool stripe = part == CarBodyPart::Stripe;
    for (std::size_t s = 0; s + 1 < rows; ++s) {
        float zm = 0.5f * (stations[s].z + stations[s + 1].z);
        for (int j = 0; j < kRing; ++j) {
            int segment = SegmentOf(j);
            bool glass = IsGlass(p, segment, zm);
            bool wanted = stripe ? segment == kStripeLane && !OverScreens(p, zm)
                                 : (part == CarBodyPart::Glass) == glass;
            if (!wanted) continue;
            Vec3 own = faceNormal(s, j);
            // A wall between two stations at one z may be a flat sliver (see AddTriangle): its
            // normal is never seen, but must be a unit one.
            bool sliver = glm::length(own) < 1e-9f;
            if (sliver) own = Vec3(0, 0, 1);
            auto base = static_cast<std::uint32_t>(m.vertices.size());
            const std::pair<std::size_t, int> quad[4] = {
                {s, j}, {s, j + 1}, {s + 1, j + 1}, {s + 1, j}};
            for (const auto& [qs, qj] : quad) {
                Vec3 n = sliver ? own : smoothNormal(qs, qj, own);
                Vec3 at = corner(qs, qj);
                if (stripe) at.y += kStripeLift;
                m.vertices.push_back({at, n});
            }
            // a, b along the ring at station s; d, c at the next station.
            AddTriangle(m, base, base + 3, base + 2);
            AddTriangle(m, base, base + 2, base + 1);
        }
    }
    if (part != CarBodyPart::Body) return;
    // Flat nose and tail faces, fanned from their middle.
    for (std::size_t s : {std::size_t{0}, rows - 1}) {
        float facing = s == 0 ? 1.0f : -1.0f;
        Vec3 normal(0, 0, facing);
        auto centre = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({Vec3(0, 0.5f * corner(s, kHalfRing - 1).y, stations[s].z), normal});
        for (int j = 0; j <= kRing; ++j) m.vertices.push_back({corner(s, j), normal});
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kRing); ++j) {
            if (facing > 0)
                AddTriangle(m, centre, centre + 1 + j, centre + 2 + j);
            else
                AddTriangle(m, centre, centre + 2 + j, centre + 1 + j);
        }
    }
}

// A box of half-size `half` centred at `centre` whose edges and corners are rounded by `bevel`:
// each face is a 3 x 3 grid whose outer cells bend round onto the neighbouring faces.
void AddRoundBox(MeshData& m, Vec3 centre, Vec3 half, float bevel) {
    bevel = std::min({bevel, half.x, half.y, half.z});
    Vec3 inner = half - Vec3(bevel);
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = sign;
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            if (sign < 0) u = -u;  // keeps cross(u, v) = n
            const float steps[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
            auto base = static_cast<std::uint32_t>(m.vertices.size());
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 4; ++k) {
                    // The face's grid: its rim on the cube's edges, its inner lines a bevel in.
                    auto coordinate = [&](Vec3 dir, int step) {
                        float h = glm::dot(glm::abs(dir), half),
                              in = glm::dot(glm::abs(dir), inner);
                        float value = (step == 0 || step == 3) ? h : in;
                        return dir * (steps[step] * value);
                    };
                    Vec3 p = n * glm::dot(glm::abs(n), half) + coordinate(u, i) + coordinate(v, k);
                    Vec3 core = glm::clamp(p, -inner, inner);
                    Vec3 dir = p - core;
                    Vec3 normal = glm::length(dir) > 1e-9f ? glm::normalize(dir) : n;
                    m.vertices.push_back({centre + core + normal * bevel, normal});
                }
            for (std::uint32_t i = 0; i < 3; ++i)
                for (std::uint32_t k = 0; k < 3; ++k) {
                    std::uint32_t a = base + i * 4 + k, b = a + 4, c = b + 1, d = a + 1;
                    AddTriangle(m, a, b, c);
                    AddTriangle(m, a, c, d);
                }
        }
}

// The two lenses of the nose (front) or the tail, standing just proud of its face.
void AddLamps(MeshData& m, const CarBodyProfile& p, bool front) {
    const LampRect& r = front ? p.head : p.tail;
    float x1 = std::min(r.x1, 0.5f - kPlanRound - kBevelX);
    Vec3 half(0.5f * (x1 - r.x0), 0.5f * (r.y1 - r.y0), 0.009f);
    float z = front ? 0.497f : -0.497f;
    for (float side : {-1.0f, 1.0f})
        AddRoundBox(m, Vec3(side * 0.5f * (r.x0 + x1), 0.5f * (r.y0 + r.y1), z), half,
                    0.4f * std::min(half.x, half.y));
}

// Shares the vertices that quads built apart have in common (same place, same normal): the
// vertex shader then runs once for each.
void Weld(MeshData& m) {
    auto key = [](const MeshVertex& v) {
        auto q = [](float f) { return static_cast<long>(std::lround(f * 1e5f)); };
        return std::make_tuple(q(v.position.x), q(v.position.y), q(v.position.z), q(v.normal.x),
                               q(v.normal.y), q(v.normal.z));
    };
    std::map<decltype(key(m.vertices[0])), std::uint32_t> seen;
    std::vector<MeshVertex> kept;
    std::vector<std::uint32_t> remap(m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        auto [it, added] =
            seen.try_emplace(key(m.vertices[i]), static_cast<std::uint32_t>(kept.size()));
        if (added) kept.push_back(m.vertices[i]);
        remap[i] = it->second;
    }
    for (std::uint32_t& index : m.indices) index = remap[index];
    m.vertices = std::move(kept);
}

}  // namespace

MeshData CarBodyShape(CarBodyStyle style, CarBodyPart part, int detail) {
    const CarBodyProfile& p = BodyProfile(style);
    MeshData m;
    if (part == CarBodyPart::Headlamps || part == CarBodyPart::Taillamps)
        AddLamps(m, p, part == CarBodyPart::Headlamps);
    else if (part != CarBodyPart::Stripe || p.stripeHalf > 0.0f)
        AddLoft(m, p, Stations(p, detail), part);
    for (MeshVertex& v : m.vertices) v.position.y -= 0.5f;  // the unit box is centred
    Weld(m);
    return m;
}

MeshData RoundBoxShape(float bevel) {
    MeshData m;
    AddRoundBox(m, Vec3(0.0f), Vec3(0.5f), bevel);
    return m;
}

}  // namespace dustrun
