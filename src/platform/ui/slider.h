#pragma once
// A value picked along a track between minValue and maxValue; with wholeNumbers it moves in
// steps of 1. Every new value is clamped (and rounded) first; a change calls onValueChanged with
// it. Pointer drags, and Left/Right on a focused slider, move it.
#include "platform/core/component.h"
#include "platform/ui/value_call.h"

namespace dustrun {

class Slider : public Component {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    bool interactable = true;
    ValueCallList onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value = Limit(v); }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalized(float t);
    // One keyboard step: 1 for whole numbers, else a twentieth of the range; + toward maxValue.
    void Step(int direction);
    float Limit(float v) const;
    bool CanInteract() const { return interactable && running(); }

    void Init() override { value = Limit(value); }
};

}  // namespace dustrun
