#pragma once
// The ground and road textures, generated at start: tileable RGBA8 images made from periodic
// fractal noise, so they repeat without seams. Layers, in order: 0 grass, 1 dirt (neutral, tinted
// by the terrain's colour), 2 rock, 3 sand, 4 wet shore, 5 asphalt, 6 fine detail grain (red),
// 7 broad patch noise (red).
#include <cstdint>
#include <vector>

namespace dustrun {

constexpr int kGroundLayers = 8;

// Fractal value noise in [0, 1] that repeats every `period` units along x and y.
float TileableNoise(float x, float y, int period, int octaves, std::uint32_t seed);

// One layer, size x size RGBA8, row by row.
std::vector<std::uint8_t> GroundLayer(int layer, int size);

}  // namespace dustrun
