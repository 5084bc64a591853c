/*
 * Makes ground texture pixels on the CPU from hashed lattice noise. A hash gives each lattice
 * point a fixed value, ValueNoise blends the four points around a position, and TileableNoise sums
 * octaves of that. GroundLayer samples the sum at a coarse and a fine scale for each texel and
 * turns the two into a colour by a recipe per layer. No state is kept, so the same arguments give
 * the same pixels.
 */
#include "desktop/procedural_textures.h"

#include <algorithm>
#include <cmath>

namespace dustrun {
namespace {

// Unsigned arithmetic wraps on overflow, so negative coordinates and large products are well
// defined. The low 24 bits fit a float exactly, which keeps the result within 0 to 1, both ends
// included.
float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Eases 0 to 1 with zero slope at both ends, so neighbouring noise cells meet without a crease;
// 0.25 becomes about 0.156.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float ValueNoise(float x, float y, int period, std::uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
    // The remainder in C++ keeps the sign, hence the second step: with period 8, -1 becomes 7, and
    // 8 becomes 0. The last cell thus shares its far corners with the first. The period must not
    // be zero.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    float a = Hash(wrap(x0), wrap(y0), seed), b = Hash(wrap(x0 + 1), wrap(y0), seed);
    float c = Hash(wrap(x0), wrap(y0 + 1), seed), d = Hash(wrap(x0 + 1), wrap(y0 + 1), seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }

}  // namespace

float TileableNoise(float x, float y, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    // Keeps the modulo in ValueNoise from dividing by zero.
    int p = std::max(period, 1);
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * ValueNoise(x, y, p, seed + static_cast<std::uint32_t>(o) * 101u);
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles along with the coordinates, so each octave still repeats over the
        // original distance: x = 8 with period 8 becomes 16 with period 16, which wraps to 0
        // again.
        p *= 2;
    }
    // Dividing by the summed weights (1.75 for three octaves) brings the result back to 0 to 1;
    // with no octaves it is 0.
    return total > 0.0f ? sum / total : 0.0f;
}

std::vector<std::uint8_t> GroundLayer(int layer, int size) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) *
                                  4);
    const float cells = 8.0f;  // noise cells across the tile at the first octave
    const int period = 8;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Divided by size, not size - 1: at size 256 the last texel samples 7.97, one step
            // short of 8, where the noise starts over.
            float u = static_cast<float>(x) / static_cast<float>(size) * cells;
            float v = static_cast<float>(y) / static_cast<float>(size) * cells;
            float n = TileableNoise(u, v, period, 5, 11u + static_cast<std::uint32_t>(layer));
            // Coordinates and period grow by the same factor, which keeps this noise periodic
            // across the tile. The seed leaves out the layer, so all layers share one grain
            // pattern.
            float fine = TileableNoise(u * 4.0f, v * 4.0f, period * 4, 2, 91u);
            Rgb c{0, 0, 0};
            switch (layer) {
                case 0: {  // grass: dry and fresh greens with dark blades
                    Rgb dry{0.42f, 0.45f, 0.22f}, fresh{0.22f, 0.38f, 0.13f};
                    c = Mix(fresh, dry, n);
                    c = Scale(c, 0.75f + 0.5f * fine);
                    break;
                }
                case 1: {  // dirt: neutral, the terrain's colour tints it
                    // A hard threshold rather than a blend, so the spots get sharp edges.
                    float pebbles = fine > 0.72f ? 0.8f : 1.0f;
                    c = Scale(Rgb{0.62f, 0.6f, 0.58f}, (0.7f + 0.5f * n) * pebbles);
                    break;
                }
                case 2: {  // rock: grey with strata
                    float strata = 0.5f + 0.5f * std::sin(v * 5.0f + n * 6.0f);
                    c = Scale(Rgb{0.5f, 0.48f, 0.45f}, 0.65f + 0.25f * strata + 0.2f * fine);
                    break;
                }
                case 3:  // sand: pale and fine
                    c = Scale(Rgb{0.8f, 0.72f, 0.55f}, 0.85f + 0.15f * n + 0.1f * fine);
                    break;
                case 4:  // wet shore: dark mud
                    c = Scale(Rgb{0.28f, 0.24f, 0.19f}, 0.75f + 0.35f * n);
                    break;
                case 5: {  // asphalt: dark grey with light chips
                    float chips = fine > 0.78f ? 1.35f : 1.0f;
                    c = Scale(Rgb{0.23f, 0.23f, 0.245f}, (0.85f + 0.25f * n) * chips);
                    break;
                }
                case 6:  // detail grain
                    c = Rgb{fine, fine, fine};
                    break;
                // Any index outside 0 to 6 ends up here too.
                default: {  // broad patches; green: the same at four times the frequency
                    float finer = TileableNoise(u * 4.0f, v * 4.0f, period * 4, 4, 57u);
                    c = Rgb{n, finer, n};
                    break;
                }
            }
            std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                             static_cast<std::size_t>(x)) *
                            4;
            // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128, and the clamp keeps the
            // cast within a byte.
            auto byte = [](float f) {
                return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            out[i] = byte(c.r);
            out[i + 1] = byte(c.g);
            out[i + 2] = byte(c.b);
            out[i + 3] = 255;
        }
    return out;
}

}  // namespace dustrun
