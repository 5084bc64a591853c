#include "platform/render/quality_levels.h"

#include <algorithm>

namespace dustrun {
namespace {

std::vector<QualityLevel> BuiltInLevels() {
    constexpr auto bi = TextureFiltering::Bilinear;
    constexpr auto tri = TextureFiltering::Trilinear;
    constexpr bool on = true, off = false;
    // Every field of every level, in QualityLevel's order, so that the levels compare at a
    // glance: name; shadow map px, reach m, filter taps; detail-object and tree distance factors;
    // round-mesh detail factor; on a software rasteriser the image scale, hard shadows, shadow
    // redraw every N frames and nearest-texel minifying; terrain error factor, detailed terrain;
    // texture filtering, anisotropy; post-processing, bloom factor.
    // clang-format off
    return {
        {"Low",    1024,  45,  4, 0.5, 0.7,  0.5, 0.5, off, 2, on,  2.0, off, bi,   1, off, 0.0},
        {"Medium", 2048,  70,  9, 1.0, 1.0,  1.0, 0.6, off, 1, off, 1.0, on,  tri,  4, on,  0.6},
        {"High",   2048, 100, 16, 1.5, 1.25, 1.0, 0.6, off, 1, off, 1.0, on,  tri, 16, on,  1.0},
    };
    // clang-format on
}

}  // namespace

QualitySettings::QualitySettings() : QualitySettings(BuiltInLevels()) {}

QualitySettings::QualitySettings(std::vector<QualityLevel> levels) : levels_(std::move(levels)) {
    if (levels_.empty()) levels_ = BuiltInLevels();
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    out.reserve(levels_.size());
    for (const QualityLevel& l : levels_) out.push_back(l.name);
    return out;
}

void QualitySettings::SetQualityLevel(int index, bool) {
    current_ = std::clamp(index, 0, count() - 1);
    ++version_;
}

}  // namespace dustrun
