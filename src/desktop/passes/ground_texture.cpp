/*
 * Makes the ground layers as futures and gathers them into one mipmapped array texture.
 * StartMaking launches the work, Ensure collects and uploads it once, and ApplyFiltering then sets
 * the sampling, skipping the GL calls until the quality version changes. StartMaking must come
 * before the first Ensure, which reads one future per layer.
 */
#include "desktop/passes/ground_texture.h"

#include <algorithm>

#include "desktop/procedural_textures.h"
#include "platform/core/beside.h"
#include "platform/render/graphics_settings.h"

namespace dustrun {
namespace {
constexpr int kTextureSize = 256;
}

GroundTexture::~GroundTexture() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Without threads the futures are deferred, so each layer is made inside Ensure when get() is
// called.
void GroundTexture::StartMaking() {
    layers_.clear();
    for (int layer = 0; layer < kGroundLayers; ++layer)
        layers_.push_back(std::async(kHasThreads ? std::launch::async : std::launch::deferred,
                                     [layer] { return GroundLayer(layer, kTextureSize); }));
    filteringVersion_ = ~0ull;
}

bool GroundTexture::Ensure() {
    if (texture_) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kTextureSize, kTextureSize, kGroundLayers, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (int layer = 0; layer < kGroundLayers; ++layer) {
        // get() waits for this layer if it is still being made; a future can be read just once,
        // hence the clear() after the loop.
        std::vector<std::uint8_t> pixels = layers_[static_cast<std::size_t>(layer)].get();
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kTextureSize, kTextureSize, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.data());
    }
    layers_.clear();
    // Mipmaps are built from level 0, so every layer must be in place first.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Forgetting the version makes the next ApplyFiltering replace the defaults above.
    filteringVersion_ = ~0ull;
    return true;
}

void GroundTexture::ApplyFiltering(const GraphicsSettings& graphics, bool software) {
    if (!texture_ || graphics.quality.version() == filteringVersion_) return;
    filteringVersion_ = graphics.quality.version();
    const QualityLevel& q = graphics.quality.current();
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    // Software rasterisers pay for every texel read: there blending two mip levels (trilinear)
    // and anisotropic filtering (seconds per frame with llvmpipe) are left out.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER,
                    software && q.softwarePointMinify ? GL_NEAREST_MIPMAP_NEAREST
                    : q.filtering == TextureFiltering::Bilinear || software
                        ? GL_LINEAR_MIPMAP_NEAREST
                        : GL_LINEAR_MIPMAP_LINEAR);
    if (!software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
        float most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        // Kept between 1 and the driver's limit: a setting of 0 gives 1, and 16 on a driver that
        // allows 8 gives 8.
        glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::min(most, static_cast<float>(std::max(q.anisotropy, 1))));
    }
}

}  // namespace dustrun
