#pragma once
// Fades the touch buttons under its object to a faint outline after a few real seconds without
// mouse or touch input, so a keyboard or gamepad player sees the road; the next pointer event
// brings them back at once. A finger resting on a button counts as input.
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class Image;
class Button;

class TouchFade : public Component {
  public:
    float idleSeconds = 4.0f;  // real seconds without pointer input before fading
    float fadeSeconds = 0.6f;  // real seconds the fade takes
    float fadedShare = 0.15f;  // share of each image's alpha kept when faded, 0..1

    void Start() override;
    void Update() override;
    float visibility() const { return visibility_; }  // 1 shown .. 0 faded

  private:
    struct Entry {
        Ref<Image> image;
        float alpha;  // as designed
    };
    std::vector<Entry> images_;
    std::vector<Ref<Button>> buttons_;
    long lastEvents_ = 0;
    double idleSince_ = 0.0;  // real clock, s
    float visibility_ = 1.0f;
};

}  // namespace dustrun
