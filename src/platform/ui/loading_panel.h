#pragma once
// The loading panel: a full-window cover with a caption and a running bar, shown while the next
// scene loads. It counts the real time it has been shown so the bar moves.
#include <string>

#include "platform/core/component.h"

namespace dustrun {

class LoadingPanel : public Component {
  public:
    std::string caption = "Loading...";
    float shownFor = 0.0f;  // real seconds since it was switched on

    void OnStartRunning() override { shownFor = 0.0f; }
    void Update() override;
};

}  // namespace dustrun
