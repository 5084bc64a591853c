#pragma once
// The small visual pieces of a car template that the game relies on:
//   BrakeLightSwitch    shows the brake-light mesh while the car's foot brake is pressed;
//   SelfRighting        lifts a car that has lain on its side or roof (up at or below the
//                       horizontal) while moving at no more than 1 m/s for more than 3 s by
//                       1 m and sets it upright, keeping its heading;
//   SuspensionFollower  keeps a suspension visual at its rest offset from its wheel mesh;
//   MudguardSteer       turns a mudguard about the vertical with the car's steer angle;
//   SkidTrailLifetime   destroys a skid trail some time after it has no parent.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class CarController;
class MeshRenderer;
class RigidBody;
class SceneObject;
class TypeRegistry;

class BrakeLightSwitch : public Component {
  public:
    Ref<CarController> car;  // designer-set; the lights are this object's mesh
    void Start() override;
    void Update() override;

  private:
    Ref<MeshRenderer> light_;
};

class SelfRighting : public Component {
  public:
    float m_WaitTime = 3.0f;           // s lying over before it is righted
    float m_VelocityThreshold = 1.0f;  // m/s at or below which it counts as stuck

    // Whether a car with this up axis and speed counts as lying stuck.
    static bool LyingStill(const Vec3& up, float speed, float threshold);
    void Update() override;

  private:
    void RightCar();
    double lastOk_ = 0.0;  // game clock when the car was last upright or moving
    bool seen_ = false;
};

class SuspensionFollower : public Component {
  public:
    Ref<SceneObject> wheel;  // designer-set: the wheel mesh it hangs from
    void Start() override;
    void Update() override;

  private:
    Vec3 offset_{0.0f};  // rest offset from the wheel, parent space, m
};

class MudguardSteer : public Component {
  public:
    Ref<CarController> carController;  // designer-set
    void Start() override;
    void Update() override;

  private:
    Quat rest_{1, 0, 0, 0};
};

class SkidTrailLifetime : public Component {
  public:
    float m_PersistTime = 10.0f;  // s a trail stays once it has no parent
    void Update() override;

  private:
    bool scheduled_ = false;
};

void RegisterCarVisualTypes(TypeRegistry& registry);

}  // namespace dustrun
