/*
 * Sizes a square height grid and finds the height and normal at a local point on one of the two
 * triangles of its cell. Reset sets the sample count, the cell sizes with their inverses and the
 * storage together, and the lookups index by that count. Before the first Reset there are no
 * samples, and At returns the default flat surface.
 */
#include "platform/heightfield/heightfield.h"

#include <algorithm>
#include <cmath>

namespace dustrun {

void Heightfield::Reset(int samplesPerSide, float sizeX, float sizeZ) {
    samples_ = std::max(samplesPerSide, 2);
    sizeX_ = sizeX;
    sizeZ_ = sizeZ;
    cellX_ = sizeX / static_cast<float>(samples_ - 1);
    cellZ_ = sizeZ / static_cast<float>(samples_ - 1);
    invCellX_ = cellX_ != 0.0f ? 1.0f / cellX_ : 0.0f;
    invCellZ_ = cellZ_ != 0.0f ? 1.0f / cellZ_ : 0.0f;
    heights_.assign(static_cast<std::size_t>(samples_) * static_cast<std::size_t>(samples_), 0.0f);
}

Heightfield::Surface Heightfield::At(float x, float z) const {
    const int n = samples_;
    if (n < 2) return {};
    float gx = Clamp(x / cellX_, 0.0f, static_cast<float>(n - 1));
    float gz = Clamp(z / cellZ_, 0.0f, static_cast<float>(n - 1));
    // Stopping at n - 2 lets the far edge, gx = n - 1, read the last cell with fx = 1, so row[1]
    // and row[n + 1] stay inside the grid.
    int ix = std::min(static_cast<int>(gx), n - 2);
    int iz = std::min(static_cast<int>(gz), n - 2);
    float fx = gx - static_cast<float>(ix);
    float fz = gz - static_cast<float>(iz);
    const float* row = heights_.data() +
                       static_cast<std::size_t>(iz) * static_cast<std::size_t>(n) +
                       static_cast<std::size_t>(ix);
    const float h00 = row[0], h10 = row[1], h01 = row[n], h11 = row[n + 1];
    float dhdx, dhdz, height;  // change across one cell, m
    if (fx + fz <= 1.0f) {
        dhdx = h10 - h00;
        dhdz = h01 - h00;
        height = h00 + dhdx * fx + dhdz * fz;
    } else {
        // Measured back from h11: with h00 = 0, h10 = h01 = 1, h11 = 4 and fx = fz = 0.75, both
        // changes are 3 and the height is 4 - 0.75 - 0.75 = 2.5. On the diagonal both branches
        // agree.
        dhdx = h11 - h01;
        dhdz = h11 - h10;
        height = h11 - dhdx * (1.0f - fx) - dhdz * (1.0f - fz);
    }
    return {height, glm::normalize(Vec3(-dhdx / cellX_, 1.0f, -dhdz / cellZ_))};
}

}  // namespace dustrun
