#pragma once
// A text label filling its rectangle: wrapped to the rectangle's width, centred vertically,
// aligned horizontally. Labels do not block the pointer. A prefix (a currency) and a suffix (a
// unit, "/ 5") are drawn around the text only while there is text, so an emptied amount leaves
// no stray "Rs".
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

enum class TextAlignment { Left, Center, Right };

class Text : public Component {
  public:
    std::string text;
    std::string prefix;      // drawn before a non-empty text
    std::string suffix;      // drawn after a non-empty text
    float fontSize = 24.0f;  // reference pixels, line height
    Vec3 color{1.0f};        // RGB, 0..1
    float alpha = 1.0f;      // 0 clear .. 1 opaque
    TextAlignment alignment = TextAlignment::Left;
};

}  // namespace dustrun
