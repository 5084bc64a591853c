/*
 * Reduces a requested resolution to one scale, with 0 standing for native, and derives the scene
 * image's pixel size from that scale for a given window.
 */
#include "platform/render/display_settings.h"

#include <algorithm>
#include <cmath>

namespace dustrun {

void DisplaySettings::SetResolutionScale(float scale) {
    resolutionScale_ = std::isfinite(scale) && scale > 0.0f && scale < 1.0f ? scale : 0.0f;
}

void DisplaySettings::SetResolution(int width, int height, int screenWidth, int screenHeight) {
    if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        resolutionScale_ = 0.0f;
        return;
    }
    // The smaller ratio wins: 1280 x 720 on a 1920 x 1200 screen gives min(0.667, 0.6) = 0.6. A
    // ratio of 1 or more ends up as native.
    SetResolutionScale(std::min(static_cast<float>(width) / static_cast<float>(screenWidth),
                                static_cast<float>(height) / static_cast<float>(screenHeight)));
}

RenderSize DisplaySettings::RenderTargetSize(RenderSize native) const {
    if (resolutionScale_ <= 0.0f) return {std::max(native.width, 1), std::max(native.height, 1)};
    auto scaled = [&](int n) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(n) * resolutionScale_)));
    };
    return {scaled(native.width), scaled(native.height)};
}

}  // namespace dustrun
