#pragma once
// A text label filling its rectangle: wrapped to the rectangle's width, centred vertically,
// aligned horizontally. Labels do not block the pointer.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

enum class TextAlignment { Left, Center, Right };

class Text : public Component {
  public:
    std::string text;
    float fontSize = 24.0f;  // reference pixels, line height
    Vec3 color{1.0f};        // RGB, 0..1
    TextAlignment alignment = TextAlignment::Left;
};

}  // namespace dustrun
