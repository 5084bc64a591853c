#pragma once
// The scene's live canvases, so layout and hit tests start from them instead of every object.
#include <algorithm>
#include <vector>

#include "platform/core/scene.h"

namespace dustrun {

class Canvas;

class UiWorld : public SceneSystem {
  public:
    explicit UiWorld(Scene&) {}

    // Active and enabled canvases in the order they joined.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void Add(Canvas* c) {
        if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end())
            canvases_.push_back(c);
    }
    void Remove(Canvas* c) {
        canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
    }

  private:
    std::vector<Canvas*> canvases_;
};

}  // namespace dustrun
