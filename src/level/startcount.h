#pragma once
// A trigger volume that ends the level's intro when anything enters it (the intro camera on
// its way in, or a car).
#include "platform/core/component.h"

namespace dustrun {

class levelmanagerscript;

class startcount : public Component {
  public:
    Ref<levelmanagerscript> manager;  // designer

    void OnOverlapBegin(Collider& other) override;
};

}  // namespace dustrun
