#pragma once
// DejaVu Sans in the ImGui atlas at a ladder of sizes; text is drawn from the nearest size at
// or above the one wanted and scaled down, so it stays sharp at every canvas scale.
#include <thread>
#include <vector>

#include "platform/core/beside.h"

struct ImFont;

namespace dustrun {

class UiFonts {
  public:
    // Adds the fonts to the current ImGui context's atlas; call before the first frame.
    // Falls back to ImGui's built-in font (with a warning) when the TTF is missing.
    // The atlas is rasterised on a worker thread: call Ready() before the first ImGui frame.
    UiFonts() = default;
    ~UiFonts() { Ready(); }
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;
    void Load();
    void Ready();
    ImFont* ForPixelSize(float size) const;

  private:
    std::vector<ImFont*> fonts_;  // ascending size
    Beside building_;
};

}  // namespace dustrun
