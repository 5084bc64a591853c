/*
 * Checks that a triangle mesh is a closed skin by cancelling its directed edges, and joins meshes
 * so that parts such as body and glass can be checked as one. Joining does not merge vertices; the
 * check matches them by position itself.
 */
#include "platform/geometry/mesh_closure.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace dustrun {

bool IsClosedMesh(const MeshData& mesh) {
    // With no edges the final all_of would be true, so an empty mesh is ruled out first.
    if (mesh.indices.empty()) return false;
    // Vertices that share a place but not a normal (hard edges, seams) are one corner here.
    using Key = std::tuple<long, long, long>;
    auto key = [](Vec3 p) {
        auto q = [](float f) { return static_cast<long>(std::lround(f * 1e4f)); };
        return Key{q(p.x), q(p.y), q(p.z)};
    };
    std::map<Key, std::uint32_t> corners;
    std::vector<std::uint32_t> corner(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        corner[i] = corners
                        .try_emplace(key(mesh.vertices[i].position),
                                     static_cast<std::uint32_t>(corners.size()))
                        .first->second;
    // Each directed edge counts +1 one way and -1 the other: a closed surface sums to zero.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t c[3] = {corner[mesh.indices[t]], corner[mesh.indices[t + 1]],
                              corner[mesh.indices[t + 2]]};
        // Rounding to 1e-4 can pull two corners together; such a triangle has no area and is left
        // out. Flat slivers with three distinct corners still count.
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) continue;
        for (int e = 0; e < 3; ++e) {
            std::uint32_t from = c[e], to = c[(e + 1) % 3];
            if (from < to)
                ++edges[{from, to}];
            else
                --edges[{to, from}];
        }
    }
    return std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 0; });
}

// Indices of `b` shift past the vertices of `a`: with 8 in `a`, index 2 becomes 10.
MeshData JoinMeshes(const MeshData& a, const MeshData& b) {
    MeshData m = a;
    auto offset = static_cast<std::uint32_t>(a.vertices.size());
    m.vertices.insert(m.vertices.end(), b.vertices.begin(), b.vertices.end());
    for (std::uint32_t i : b.indices) m.indices.push_back(i + offset);
    return m;
}

}  // namespace dustrun
