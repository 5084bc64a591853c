#pragma once
// The game's icons, drawn from lines and shapes (no image files): the names Image::sprite lists.
#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/ui_layout.h"

struct ImDrawList;

namespace dustrun {

// Draws the named icon fitted into `rect` in `color`; false for an unknown name.
bool DrawSprite(ImDrawList& list, std::string_view name, const ScreenRect& rect, Vec3 color,
                float alpha);

}  // namespace dustrun
