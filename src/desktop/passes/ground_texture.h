#pragma once
// The ground's texture layers in one array texture: made on worker threads while the first
// frames are drawn, sent to GL when something first draws with them, filtered as the quality
// level says.
#include <epoxy/gl.h>

#include <cstdint>
#include <future>
#include <vector>

namespace dustrun {

struct GraphicsSettings;

class GroundTexture {
  public:
    GroundTexture() = default;
    ~GroundTexture();
    GroundTexture(const GroundTexture&) = delete;
    GroundTexture& operator=(const GroundTexture&) = delete;

    void StartMaking();  // on worker threads
    bool Ensure();       // waits for the layers the first time; true when it sent them
    // Software rasteriser: the cheapest filtering the level allows.
    void ApplyFiltering(const GraphicsSettings& graphics, bool software);
    GLuint id() const { return texture_; }

  private:
    GLuint texture_ = 0;
    std::vector<std::future<std::vector<std::uint8_t>>> layers_;  // being made
    std::uint64_t filteringVersion_ = ~0ull;
};

}  // namespace dustrun
