#pragma once
// A coin on the map: a trigger volume with a spinning body and a label of its value. The
// player's car collects it once, for money at once and for the level's coin bonus.
#include "platform/core/component.h"

namespace dustrun {

class AudioSource;
class RigidBody;
class Text;

class coinscript : public Component {
  public:
    Ref<Text> label;            // designer: shows the value
    int value = 100;            // designer, rupees
    Ref<RigidBody> coin;        // designer: the spinning body, hidden when collected
    Ref<AudioSource> a_source;  // the pickup sound, on this object
    bool collected = false;

    void Start() override;
    void OnOverlapBegin(Collider& other) override;

    static constexpr float kSpin = 2.0f;  // rad/s about the vertical
};

}  // namespace dustrun
