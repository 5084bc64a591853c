#pragma once
// Marks a braking zone (a trigger tagged "stopdrag") with the drag a fast opponent gets in it.
#include "platform/core/component.h"

namespace dustrun {

class dragpointscript : public Component {
  public:
    float dragvalue = 0.0f;  // linear drag given to a fast opponent inside the zone, 1/s, >= 0
};

}  // namespace dustrun
