#pragma once
// An on-screen steering wheel: a finger (or the mouse) grabs it and turns it about its centre;
// let go, it springs back to straight. Several turns are tracked, so the wheel can go past half a
// turn either way. A scenario or the keyboard holds it at an angle with SetAngle and lets go with
// Release.
//
// Pointer positions are given relative to the wheel's centre in window pixels (+x right, +y down,
// as the UI lays out); SteeringWheelDrags below turns window positions into those.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace dustrun {

struct UiElement;

class SteeringWheel : public Component {
  public:
    // ---- designer ----
    float maxAngle = 450.0f;     // lock in either direction, degrees, > 0
    float returnSpeed = 540.0f;  // spring-back rate once released, degrees per real second, >= 0

    float angle() const { return angle_; }  // degrees, + turned right (clockwise on screen)
    bool held() const { return held_; }

    // Holds the wheel at `degrees` (clamped to the lock) until Release.
    void SetAngle(float degrees);
    void Release();

    void BeginDrag(Vec2 fromCentre);
    void Drag(Vec2 fromCentre);
    void EndDrag() { Release(); }

    void Update() override;
    void OnStopRunning() override;  // a hidden wheel lets go and sits straight

    // Closer to the centre than this the direction of a pointer is too jumpy to steer by.
    static constexpr float kDeadRadius = 4.0f;  // window pixels

  private:
    float angle_ = 0.0f;  // degrees, + right
    bool held_ = false;
    bool dragging_ = false;
    Vec2 lastPointer_{0.0f};  // the last usable drag position, from the centre, window pixels
};

// The wheel a press at `point` (window pixels) lands on: the topmost element under the point that
// takes the pointer decides, as for buttons. `centre` receives the wheel's centre in window pixels.
SteeringWheel* SteeringWheelAt(const std::vector<UiElement>& layout, Vec2 point, Vec2* centre);

// Which pointer turns which wheel, for a backend that feeds pointer events. Down grabs the wheel
// under the pointer (and returns true, so the press goes to no button); Move turns it; Up lets go.
// Wheels are held in refs, so a destroyed wheel is never touched.
class SteeringWheelDrags {
  public:
    using PointerId = long long;

    bool Down(const std::vector<UiElement>& layout, PointerId id, Vec2 point);
    void Move(PointerId id, Vec2 point);
    void Up(PointerId id);
    void ReleaseAll();
    void Forget() { holds_.clear(); }
    bool Holding(PointerId id) const;

  private:
    struct Hold {
        PointerId id;
        Ref<SteeringWheel> wheel;
        Vec2 centre;  // window pixels
    };
    std::vector<Hold> holds_;
};

}  // namespace dustrun
