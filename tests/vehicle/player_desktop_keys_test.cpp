// The desktop's keys and gamepad reach the same handlers as the touch buttons.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/input/control_bindings.h"
#include "platform/save/save_store.h"
#include "vehicle/desktop_drive_keys.h"
#include "vehicle/player_level.h"

namespace dustrun {
namespace {

using test::PlayerLevel;
using test::Profile;

struct KeyLevel : PlayerLevel {
    explicit KeyLevel(const std::string& conmode, const ControlBindings* saved = nullptr) {
        Profile p;
        p.conmode = conmode;
        if (saved) saved->Save(save());
        Load(p);
    }
    InputState& keys() { return engine().input(); }
    // One frame of input, as the desktop loop runs it.
    void Frame(float seconds = kStep) {
        scene().RunFrame(seconds);
        keys().EndFrame();
    }
    void Hold(const char* key, bool held) {
        keys().SetKey(key, held);
        Frame();
    }
    // The left stick across, -1..1, as the pad's two half axes.
    void Stick(float x) {
        keys().SetPadAxis("pad leftx-", x < 0 ? -x : 0.0f);
        keys().SetPadAxis("pad leftx+", x > 0 ? x : 0.0f);
    }
};

TEST(PlayerDesktopKeys, TheSpawnerGivesTheLevelCarTheKeys) {
    KeyLevel level("Touch");
    EXPECT_NE(level.car()->Find<DesktopDriveKeys>(), nullptr);
}

TEST(PlayerDesktopKeys, PedalKeysPressAndReleaseLikeTheButtons) {
    const struct {
        const char* key;
        float* value;
        float pressed;
    } cases[] = {
        {"w", &CarUserControl::v, 1},     {"up", &CarUserControl::v, 1},
        {"s", &CarUserControl::b, -1},    {"down", &CarUserControl::b, -1},
        {"space", &CarUserControl::h, 1},
    };
    KeyLevel level("Touch");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key);
        level.Hold(k.key, true);
        EXPECT_EQ(*k.value, k.pressed);
        level.Frame();
        EXPECT_EQ(*k.value, k.pressed);  // held, not repeated
        level.Hold(k.key, false);
        EXPECT_EQ(*k.value, 0.0f);
    }
    EXPECT_FALSE(level.object("PlayerCar/BrakeLight").active());
}

TEST(PlayerDesktopKeys, KeysNeverLetGoOfATouchButtonTheyDidNotPress) {
    KeyLevel level("Touch");
    level.button("Throttle").Press();
    level.Frame();
    level.Frame();
    EXPECT_EQ(CarUserControl::v, 1.0f);
    level.button("Throttle").Release();
}

TEST(PlayerDesktopKeys, TheGamepadTriggersArePedals) {
    KeyLevel level("Touch");
    level.keys().SetPadAxis("pad righttrigger", 0.9f);
    level.Frame();
    EXPECT_EQ(CarUserControl::v, 1.0f);
    level.keys().SetPadAxis("pad righttrigger", 0.0f);
    level.keys().SetPadAxis("pad lefttrigger", 0.8f);
    level.Frame();
    EXPECT_EQ(CarUserControl::v, 0.0f);
    EXPECT_EQ(CarUserControl::b, -1.0f);
    level.keys().SetPadAxis("pad lefttrigger", 0.2f);
    level.Frame();
    EXPECT_EQ(CarUserControl::b, 0.0f);
}

// Bindings from the settings drive the car: a key moved to another action drives that one
// and no longer its old one; a pad button bound to the throttle presses it; the profile's saved
// bindings are what a level starts with.
TEST(PlayerDesktopKeys, RemappedKeysAndButtonsDriveTheCar) {
    KeyLevel level("Touch");
    ControlBindings& b = level.keys().bindings;
    EXPECT_EQ(b.Bind(DriveAction::Throttle, 1, "c"), DriveAction::Camera);
    level.Hold("c", true);
    EXPECT_EQ(CarUserControl::v, 1.0f);
    EXPECT_EQ(level.input().currentcam, 0) << "C no longer changes the camera";
    level.Hold("c", false);
    EXPECT_EQ(CarUserControl::v, 0.0f);
    level.Hold("up", true);
    EXPECT_EQ(CarUserControl::v, 0.0f) << "Up lost its slot to C";
    level.Hold("up", false);

    b.Bind(DriveAction::Throttle, 3, "pad rightshoulder");
    level.Hold("pad rightshoulder", true);
    EXPECT_EQ(CarUserControl::v, 1.0f);
    level.Hold("pad rightshoulder", false);
    // A key held for the pad's A alone ("space" stands for A in the menus) is no keyboard key.
    b.Bind(DriveAction::Handbrake, 2, "pad x");
    level.keys().SetKey("space", true);
    level.keys().SetPadOnly("space", true);
    level.Frame();
    EXPECT_EQ(CarUserControl::h, 0.0f);
    level.Hold("space", false);

    // Saved, they are what the next level starts with.
    KeyLevel again("Touch", &b);
    EXPECT_EQ(again.keys().bindings, b);
    again.Hold("c", true);
    EXPECT_EQ(CarUserControl::v, 1.0f);
    again.Hold("c", false);
}

TEST(PlayerDesktopKeys, CameraRearViewAndResetKeysActOncePerPress) {
    KeyLevel level("Touch");
    level.Hold("c", true);
    level.Frame();
    EXPECT_EQ(level.input().currentcam, 1);
    level.Hold("c", false);
    level.Hold("v", true);
    EXPECT_TRUE(level.object("PlayerCar/RearCamera").active());
    level.Hold("v", false);

    level.body().Teleport(Vec3(60, 3, 60), Quat(1, 0, 0, 0));
    level.Hold("r", true);
    level.Hold("r", false);
    EXPECT_LT(glm::length(level.car()->transform().position() - level.helper().checkposition),
              0.05f);
}

TEST(PlayerDesktopKeys, SteerKeysAreTheLeftAndRightButtonsInTouch) {
    KeyLevel level("Touch");
    CarUserControl& in = level.input();
    level.Hold("a", true);
    EXPECT_FALSE(in.lcenter);
    EXPECT_FLOAT_EQ(in.steerangle.y, -25.0f);
    level.Hold("right", true);
    EXPECT_FLOAT_EQ(in.steerangle.y, 25.0f);
    level.Hold("right", false);
    EXPECT_TRUE(in.rcenter);
    EXPECT_FALSE(in.lcenter);
    level.Hold("a", false);
    EXPECT_TRUE(in.lcenter);

    level.Stick(-0.8f);
    level.Frame();
    EXPECT_FALSE(in.lcenter);
    level.Stick(0.0f);
    level.Frame();
    EXPECT_TRUE(in.lcenter);
}

TEST(PlayerDesktopKeys, SteerKeysTurnTheWheelInSteeringAndLetItSpringBack) {
    KeyLevel level("Steering");
    SteeringWheel& wheel = level.wheel();
    level.keys().SetKey("d", true);
    for (int i = 0; i < 25; ++i) level.Frame();  // half a second at 360 degrees a second
    EXPECT_NEAR(wheel.angle(), 180.0f, 1.0f);
    EXPECT_TRUE(wheel.held());
    level.keys().SetKey("d", false);
    level.Frame();
    EXPECT_FALSE(wheel.held());
    for (int i = 0; i < 50; ++i) level.Frame();
    EXPECT_EQ(wheel.angle(), 0.0f);

    // Full stick is a full turn at the sensitivity (3: 25 x 6 degrees).
    level.Stick(-1.0f);
    level.Frame();
    EXPECT_FLOAT_EQ(wheel.angle(), -150.0f);
    level.Frame();
    EXPECT_NEAR(level.input().turnangle.y, -25.0f, 1e-4f);
    level.Stick(0.0f);
    level.Frame();
    EXPECT_FALSE(wheel.held());
}

TEST(PlayerDesktopKeys, SteerKeysTiltInTilt) {
    KeyLevel level("Tilt");
    level.keys().SetKey("left", true);
    for (int i = 0; i < 25; ++i) level.Frame();  // a quarter of a second reaches 1 g
    EXPECT_FLOAT_EQ(level.input().extraTilt, -1.0f);
    EXPECT_NEAR(level.input().turnangle.y, -24.0f, 1e-4f);  // 1 g x 8 x sensitivity 3
    level.keys().SetKey("left", false);
    for (int i = 0; i < 25; ++i) level.Frame();
    EXPECT_EQ(level.input().extraTilt, 0.0f);

    level.Stick(0.5f);
    for (int i = 0; i < 25; ++i) level.Frame();
    EXPECT_FLOAT_EQ(level.input().extraTilt, 0.5f);
    level.Stick(0.0f);
}

}  // namespace
}  // namespace dustrun
