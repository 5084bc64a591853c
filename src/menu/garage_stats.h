#pragma once
// What the garage shows beside its price and level labels: the shown car's name, four bars a player
// can compare between cars (top speed, acceleration, handling, braking, with the car's upgrades
// in), the upgrade rows the money does not reach greyed with the shortfall, and the highest level.
// It reads the catalogue once and the save store each frame; it changes nothing it reads.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace dustrun {

class Image;
class Text;
class UiRect;
class mainmenuescript;
struct CarRecord;

class GarageStats : public Component {
  public:
    // ---- designer ----
    Ref<mainmenuescript> menu;
    Ref<Text> carname;
    // Top speed, acceleration, handling, braking: each bar's fill, drawn `barWidth` wide when full.
    std::vector<Ref<UiRect>> bars;
    float barWidth = 200.0f;  // reference pixels
    Ref<Text> topspeedvalue;  // the top speed in km/h beside its bar
    // Engine, gears, brakes, tyres: each row's button body and the line under its price.
    std::vector<Ref<Image>> rowbuttons;
    std::vector<Ref<Text>> shortfalls;
    Vec3 affordableColor{0.2f, 0.62f, 0.3f};  // RGB
    Vec3 unaffordableColor{0.36f, 0.37f, 0.4f};

    // 0..1 shares of the catalogue's best with every upgrade, in the bars' order.
    struct Shares {
        float topspeed, acceleration, handling, braking;
    };
    Shares SharesOf(int car, const CarRecord& record) const;
    float TopSpeedKmh(int car, const CarRecord& record) const;

    void Start() override;
    void Update() override;

  private:
    struct Car {
        std::string name;
        float topspeed, torque, brakes, mass, grip;  // mph, N·m, N·m, kg, stiffness factor
    };
    std::vector<Car> cars_;
    float bestTop_ = 1.0f, bestAccel_ = 1.0f, bestGrip_ = 1.0f, bestBrake_ = 1.0f;
};

}  // namespace dustrun
