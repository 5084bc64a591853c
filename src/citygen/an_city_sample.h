#pragma once
// Marks the root of a building template and carries its weight in the generator's lists.
#include "platform/core/component.h"

namespace dustrun {

class AN_CitySample : public Component {
  public:
    int Verity = 50;  // selection weight within its list, >= 0
};

}  // namespace dustrun
