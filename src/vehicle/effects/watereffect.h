#pragma once
// The splash of a water volume: while something stays in the water the splash visual follows
// it (offset by offfx along x and offfy along z, at the visual's own height) and shows; when
// something leaves, it hides. One splash per volume: with several objects inside it follows
// whichever reported last.
#include "platform/core/component.h"

namespace dustrun {

class SceneObject;

class watereffect : public Component {
  public:
    // ---- designer ----
    Ref<SceneObject> effect;  // the splash visual
    float offfx = 6.0f;       // added to the x of the object in the water, m
    float offfy = 18.0f;      // added to the z of the object in the water, m

    void OnOverlapStep(Collider& other) override;
    void OnOverlapEnd(Collider& other) override;
};

}  // namespace dustrun
