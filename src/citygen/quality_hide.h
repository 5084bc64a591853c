#pragma once
// Hides its object's children while the engine runs at one quality level (the town's buildings
// at the level the "hidebuilding" setting picks), and shows them again at any other.
#include "platform/core/component.h"

namespace dustrun {

class QualityHide : public Component {
  public:
    int hideAtLevel = 1;  // quality level index at which the children hide

    void Update() override;

  private:
    int shownFor_ = -1;  // the quality level the children were last set for
};

}  // namespace dustrun
