#pragma once
// Draws the laid-out retained UI with ImGui: images as filled rectangles, buttons as rounded
// rectangles tinted when hovered, pressed or not interactable, texts wrapped in their rects.
#include <vector>

#include "desktop/ui_fonts.h"
#include "platform/ui/ui_layout.h"

struct ImDrawList;

namespace dustrun {

class UiRenderer {
  public:
    void LoadFonts() { fonts_.Load(); }
    // Inside an ImGui frame; `hovered` is the button under the mouse, or null.
    void Draw(const std::vector<UiElement>& layout, const Button* hovered) const;

  private:
    void DrawText(ImDrawList& list, const UiElement& e) const;
    UiFonts fonts_;
};

}  // namespace dustrun
