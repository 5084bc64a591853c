#pragma once
// Helpers for tests that open a real window: they run under a display (CTest gives them a
// virtual one) and fail rather than skip when DUSTRUN_REQUIRE_DISPLAY is set, so CI cannot pass
// them unseen.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "desktop/desktop_runner.h"

namespace dustrun::test {

inline bool DisplayRequired() {
    const char* v = std::getenv("DUSTRUN_REQUIRE_DISPLAY");
    return v && *v && std::string(v) != "0";
}

#define SKIP_WITHOUT_DISPLAY()                                          \
    if (!::dustrun::DesktopDisplayAvailable()) {                        \
        if (::dustrun::test::DisplayRequired()) FAIL() << "no display"; \
        GTEST_SKIP() << "no display";                                   \
    }

struct Pixel {
    int r, g, b;
};

class Png {
  public:
    explicit Png(const std::string& file)
        : data_(stbi_load(file.c_str(), &width_, &height_, &channels_, 3), stbi_image_free) {}
    bool loaded() const { return data_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    Pixel At(int x, int y) const {
        const unsigned char* p = data_.get() + (static_cast<std::size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Pixels inside [x0, x1) x [y0, y1) for which `match` holds.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& match) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (match(At(x, y))) ++n;
        return n;
    }

  private:
    int width_ = 0, height_ = 0, channels_ = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data_;
};

}  // namespace dustrun::test
