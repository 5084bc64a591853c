#pragma once
// Sparks while the car's body scrapes scenery: a particle every physics step that its trigger
// volume touches anything but volumes that make none ("nulltag", "checkpoint", "stopdrag", and
// the lap gate's "racecheck" and "water", which cannot be retagged).
#include <string_view>

#include "platform/core/component.h"

namespace dustrun {

class ParticleEmitter;

class spark : public Component {
  public:
    Ref<ParticleEmitter> sparks;  // designer-set

    static bool MakesSparks(std::string_view tag);
    void OnOverlapStep(Collider& other) override;
};

}  // namespace dustrun
