#pragma once
// The drift map's scorer: while the car's rear wheel slides sideways a bonus grows with the
// car's speed; a slide that ends with more than 100 unpaid pays it into the money. A rewarded
// video pays everything earned since the last doubling once more.
#include "platform/core/component.h"

namespace dustrun {

class CarController;
class SceneObject;
class Text;
class Wheel;
class spawnscript;

class driftmap : public Component {
  public:
    // ---- designer ----
    Ref<SceneObject> leftbut;
    Ref<SceneObject> rightbut;
    Ref<SceneObject> steeringbut;
    Ref<Text> driftreward;
    Ref<spawnscript> carspawner;

    // ---- run-time state ----
    Ref<Wheel> rearleft;  // the watched wheel: the car's fourth
    Ref<CarController> car;
    float totaldriftreward = 0.0f;  // rupees this visit, doublings included
    int roundoffreward = 0;         // totaldriftreward rounded up, as shown
    float tempreward = 0.0f;        // earned and not yet paid
    float moneytoreward = 0.0f;     // earned since the last doubling
    bool payfailed = false;         // the last payment could not be saved; wait for a slide

    void doublereward();

    void Start() override;
    void PhysicsStep() override;

    static constexpr float kDriftSlip = 0.3f;    // |sideways slip| above which the car drifts
    static constexpr float kRatePerMph = 0.06f;  // rupees per physics step per mph
    static constexpr float kPayAbove = 100.0f;   // unpaid rupees that a slide's end pays out
};

}  // namespace dustrun
