#pragma once
// Off-screen render targets: a colour image with an optional depth buffer (the scaled scene,
// the bloom chain), and the sun's depth-only shadow map. Each remakes itself when asked for a
// new size; all must die while their GL context is current.
#include <epoxy/gl.h>

namespace dustrun {

class ColorTarget {
  public:
    ColorTarget() = default;
    ~ColorTarget();
    ColorTarget(const ColorTarget&) = delete;
    ColorTarget& operator=(const ColorTarget&) = delete;

    // Makes sure the target is width x height; false when the driver refuses the framebuffer.
    bool Ensure(int width, int height, bool depth);
    void Bind() const;
    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Release();
    GLuint framebuffer_ = 0, texture_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool hasDepth_ = false;
};

class ShadowTarget {
  public:
    ShadowTarget() = default;
    ~ShadowTarget();
    ShadowTarget(const ShadowTarget&) = delete;
    ShadowTarget& operator=(const ShadowTarget&) = delete;

    bool Ensure(int size);
    // Linear: each comparison blends 2x2 texels (soft edges); nearest: one texel read, blocky.
    void SetNearest(bool nearest);
    void Bind() const;
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

  private:
    void Release();
    GLuint framebuffer_ = 0, texture_ = 0;
    int size_ = 0;
    bool nearest_ = false;
};

}  // namespace dustrun
