#pragma once
// Set-up of every player car (on its object or a child): applies the saved upgrades and control
// settings when the car is created, adapts the car to the scene it is in (showroom, open map, drift
// map), keeps the respawn point and the distinct checkpoints passed, and puts the car back on the
// last checkpoint in water or on the reset button.
//
// Trigger events reach it only through a collider on its own object, or on the car body's object
// when it sits there.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class CarController;
class CarUserControl;
class Collider;
class RigidBody;
class SceneObject;
class Terrain;

class helpscript : public Component {
  public:
    // ---- designer (parts of the same car template) ----
    Ref<CarController> script4car;
    Ref<CarUserControl> carcontrol;
    Ref<SceneObject> canvs;  // the car's own driving panel

    // ---- run-time state ----
    int currentlevel = 0;            // build index of this scene, from the save store
    Vec3 checkposition{0.0f};        // respawn position, world, m
    Quat checkrotation{1, 0, 0, 0};  // respawn orientation, world

    Ref<Component> probe;  // the car's reflection capture, designer-set
    Ref<RigidBody> car;    // the car's body, designer-set

    // Distinct checkpoints passed, in order of first passing; read by the race position label.
    std::vector<Ref<SceneObject>> checkpositions;

    // The reset button (or whoever presses it for the player): back to the respawn point,
    // standing still; the spin is left alone. Water and the world floor put the car back the
    // same way without counting as a press.
    void carReset();
    int resetPresses() const { return resetPresses_; }  // presses of reset so far

    float worldfloor() const { return worldfloor_; }  // world height, m; below it the car resets

    void Start() override;
    void PhysicsStep() override;
    void OnOverlapBegin(Collider& other) override;

    // Two checkpoints closer than this stand at the same place.
    static constexpr float kSamePlace = 0.00001f;  // m

  private:
    void LoadUpgrades(int carindex);
    void PassCheckpoint(SceneObject& checkpoint);
    void PutBack();

    float worldfloor_ = 0.0f;
    Ref<Terrain> terrain_;  // the scene's ground, when it has one
    int resetPresses_ = 0;
};

}  // namespace dustrun
