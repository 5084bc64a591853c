#pragma once
// Thins out copies of a building template: removes its object at random, or all but a few of its
// children, so that copies of one template differ.
#include "platform/core/component.h"

namespace dustrun {

class AN_SimpleDestroy : public Component {
  public:
    int Chance = 49;                // the object survives a draw 0..99 at most this, 0..100
    bool DestroyChildrens = false;  // thin the children instead of the object
    int LeaveCount = 1;             // children left when thinning, >= 0
    int i = 0;                      // the last draw

    void Start() override;

  private:
    void Delete();
};

}  // namespace dustrun
