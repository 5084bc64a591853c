#pragma once
// Shows its object's interface (images and texts under it) for a while after the scene starts,
// then fades it out and switches the object off: a hint of the keys that leaves the view clear.
// Times are real seconds, so a paused or slowed game does not hold it up.
#include <vector>

#include "platform/core/component.h"

namespace dustrun {

class Image;
class Text;

class FadeAway : public Component {
  public:
    float holdSeconds = 6.0f;  // fully shown, s
    float fadeSeconds = 1.5f;  // then fading to nothing, s

    void Start() override;
    void Update() override;
    float shown() const { return shown_; }  // 1 fully .. 0 gone

  private:
    struct Faded {
        Ref<Image> image;
        Ref<Text> text;
        float alpha;  // as designed
    };
    std::vector<Faded> parts_;
    double since_ = 0.0;  // real seconds shown
    float shown_ = 1.0f;
};

}  // namespace dustrun
