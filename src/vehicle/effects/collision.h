#pragma once
// The crash sound on every collision of the car.
#include "platform/core/component.h"

namespace dustrun {

class AudioSource;

class collision : public Component {
  public:
    Ref<AudioSource> smashsound;  // designer-set
    void OnContactBegin(const Contact& c) override;
};

}  // namespace dustrun
