#pragma once
// Creates the player's car when a level starts: the car chosen in the garage, at the start pose
// of the race mode, drivable at once only in the drift mode, connected to the scene's steering
// wheel. It then stays the scene's fixed address for the level's touch buttons, which cannot be
// wired to a car made at run time: each forwarder calls the method of the same name on the car.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace dustrun {

class CarUserControl;
class SceneObject;
class SteeringWheel;
class helpscript;

class spawnscript : public Component {
  public:
    // ---- designer ----
    std::vector<TemplateRef> cars;  // one per car of the catalogue, by "currentcar"
    Ref<SceneObject> racespawnpoint;
    Ref<SceneObject> rallyspawnpoint;
    Ref<SceneObject> lapspawnpoint;  // "lap" and "drift"; "freeroam" starts at the spawner

    // ---- run-time state ----
    Ref<SceneObject> spawnedcar;  // the player's car, once created
    int currentlevel = 0;         // build index of this scene, from the save store
    Ref<CarUserControl> controller;
    Ref<helpscript> helper;

    Ref<SteeringWheel> steering;  // designer: the scene's wheel, handed to the car

    // Button forwarders.
    void accelrate();
    void notaccelrate();
    void brake();
    void notbrake();
    void hbrake();
    void nothbrake();
    void lturn();
    void lcentr();
    void rturn();
    void rcentr();
    void switchcamera();
    void rearcam();
    void Resetcar();

    void Start() override;

  private:
    // The template of the saved car, falling back to the first one when the number is off the
    // list.
    TemplateRef ChosenCar();
    void SpawnForMode();
    void Forward(void (CarUserControl::*handler)());
};

}  // namespace dustrun
