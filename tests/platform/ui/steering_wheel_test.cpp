// The on-screen steering wheel: turning by drag over several turns, its lock, spring-back, and
// finding and holding it by pointer over a laid-out canvas.
#include "platform/ui/steering_wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/ui/json_scene.h"
#include "platform/ui/ui_json.h"
#include "platform/ui/ui_layout.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

using test::TestEngine;

// A point on a circle round the wheel's centre, `degrees` clockwise on screen from straight up.
Vec2 OnRim(float degrees, float radius = 100.0f) {
    float r = glm::radians(degrees);
    return Vec2(radius * std::sin(r), -radius * std::cos(r));
}

struct WheelRig {
    TestEngine env;
    std::unique_ptr<Scene> scene = env.EmptyScene();
    SteeringWheel* wheel = scene->CreateObject("Wheel")->Add<SteeringWheel>();

    // Drags from `from` to `to` degrees round the rim in small steps.
    void DragRound(float from, float to) {
        wheel->BeginDrag(OnRim(from));
        float step = to > from ? 10.0f : -10.0f;
        for (float a = from; std::fabs(a - to) > 1e-3f;) {
            a = std::fabs(to - a) < 10.0f ? to : a + step;
            wheel->Drag(OnRim(a));
        }
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) scene->RunFrame(dt);
    }
};

TEST(SteeringWheel, TurnsWithTheDragClockwisePositiveOverMoreThanATurnUpToItsLock) {
    const struct {
        float from, to;  // degrees round the rim, clockwise from up
        float angle;
    } cases[] = {
        {0, 90, 90},     {0, -90, -90}, {45, 225, 180},    {0, 360, 360},
        {0, -400, -400}, {0, 600, 450}, {-30, -600, -450},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.from) + " to " + std::to_string(k.to));
        WheelRig rig;
        rig.DragRound(k.from, k.to);
        EXPECT_NEAR(rig.wheel->angle(), k.angle, 1e-3f);
        EXPECT_TRUE(rig.wheel->held());
    }
}

TEST(SteeringWheel, PastTheLockTurningBackStartsAtOnce) {
    WheelRig rig;
    rig.DragRound(0, 540);  // 90 degrees past the lock
    rig.wheel->Drag(OnRim(510));
    EXPECT_NEAR(rig.wheel->angle(), 420.0f, 1e-3f);
}

TEST(SteeringWheel, APointerAtTheCentreDoesNotJumpTheWheel) {
    WheelRig rig;
    rig.wheel->BeginDrag(Vec2(1.0f, -1.0f));  // inside the dead radius
    rig.wheel->Drag(Vec2(0.5f, 0.5f));
    EXPECT_EQ(rig.wheel->angle(), 0.0f);
    rig.wheel->Drag(OnRim(0));
    rig.wheel->Drag(Vec2(-1.0f, 2.0f));  // through the middle: ignored
    rig.wheel->Drag(OnRim(30));
    EXPECT_NEAR(rig.wheel->angle(), 30.0f, 1e-3f);
}

TEST(SteeringWheel, SpringsBackOnceReleasedEvenWhilePausedAndHoldsWhileHeld) {
    WheelRig rig;
    rig.wheel->returnSpeed = 500.0f;
    rig.DragRound(0, 300);
    rig.Frames(10);
    EXPECT_NEAR(rig.wheel->angle(), 300.0f, 1e-3f);
    rig.wheel->EndDrag();
    rig.env.engine->time().timeScale = 0.0f;
    rig.Frames(10);  // 0.2 real seconds at 500 degrees a second
    EXPECT_NEAR(rig.wheel->angle(), 200.0f, 1e-2f);
    rig.Frames(30);
    EXPECT_EQ(rig.wheel->angle(), 0.0f);
    rig.env.engine->time().timeScale = 1.0f;

    rig.wheel->SetAngle(-1000.0f);  // held at the lock
    rig.Frames(10);
    EXPECT_EQ(rig.wheel->angle(), -450.0f);
    rig.wheel->Release();
    rig.Frames(1);
    EXPECT_NEAR(rig.wheel->angle(), -440.0f, 1e-3f);
}

TEST(SteeringWheel, HidingTheWheelLetsGoAndCentresIt) {
    WheelRig rig;
    rig.wheel->SetAngle(120.0f);
    rig.wheel->object().SetActive(false);
    EXPECT_EQ(rig.wheel->angle(), 0.0f);
    EXPECT_FALSE(rig.wheel->held());
}

// A canvas of 1280 x 720 reference pixels drawn at that size: a wheel with a rim child in the
// bottom-left corner, and a button overlapping its right edge on top.
Json WheelCanvas() {
    using namespace test;
    Json wheel = UiNode(
        "Wheel",
        Json::array(
            {RectOf("bottom-left", 40, -40, 200, 200), ImageOf(), Json{{"type", "SteeringWheel"}}}),
        Json::array({UiNode("Rim", Json::array({RectOf("center", 0, 0, 180, 180), ImageOf()}))}));
    Json button = UiNode(
        "Pedal", Json::array({RectOf("bottom-left", 200, -40, 100, 100), ImageOf(), ButtonOf()}));
    return Json::array({CanvasNode("Canvas", Json::array({wheel, button}))});
}

TEST(SteeringWheelPointer, FindsTheWheelUnderThePointerWithItsCentre) {
    test::JsonScene ui(WheelCanvas());
    auto layout = LayoutUi(ui.scene(), 1280, 720);
    SteeringWheel& wheel = ui.Get<SteeringWheel>("Canvas/Wheel");
    // The wheel spans x 40..240, y 480..680; the pedal covers x 200..300, y 580..680.
    const struct {
        Vec2 point;
        bool wheel;
    } cases[] = {
        {{140, 580}, true},   // the centre, on the rim child
        {{45, 485}, true},    // the wheel's corner, outside the rim
        {{220, 600}, false},  // the pedal on top
        {{20, 580}, false},   // beside it
    };
    for (const auto& k : cases) {
        Vec2 centre(0.0f);
        SteeringWheel* found = SteeringWheelAt(layout, k.point, &centre);
        EXPECT_EQ(found, k.wheel ? &wheel : nullptr) << k.point.x << ", " << k.point.y;
        if (found) {
            EXPECT_EQ(centre, Vec2(140, 580));
        }
    }
}

TEST(SteeringWheelPointer, APointerGrabsTurnsAndLetsGoAndButtonsAreLeftAlone) {
    test::JsonScene ui(WheelCanvas());
    Scene& scene = ui.scene();
    auto layout = LayoutUi(scene, 1280, 720);
    SteeringWheel& wheel = ui.Get<SteeringWheel>("Canvas/Wheel");
    SteeringWheelDrags drags;
    const Vec2 centre(140, 580);
    const float kR = 50.0f;  // clear of the pedal on the right

    EXPECT_FALSE(drags.Down(layout, 7, Vec2(250, 650)));  // the pedal
    EXPECT_FALSE(drags.Holding(7));
    ASSERT_TRUE(drags.Down(layout, 3, centre + OnRim(0, kR)));
    for (float a = 10; a <= 90; a += 10) drags.Move(3, centre + OnRim(a, kR));
    drags.Move(7, centre + OnRim(180, kR));  // another pointer's motion
    EXPECT_NEAR(wheel.angle(), 90.0f, 1e-3f);
    EXPECT_TRUE(wheel.held());

    // A second finger takes the wheel over; the first one's lift then does nothing.
    ASSERT_TRUE(drags.Down(layout, 4, centre + OnRim(90, kR)));
    drags.Up(3);
    EXPECT_TRUE(wheel.held());
    drags.Move(4, centre + OnRim(60, kR));
    EXPECT_NEAR(wheel.angle(), 60.0f, 1e-3f);
    drags.Up(4);
    EXPECT_FALSE(wheel.held());

    // A wheel destroyed under a finger is never touched again.
    ASSERT_TRUE(drags.Down(layout, 5, centre + OnRim(0, kR)));
    scene.DestroyNow(&wheel.object());
    drags.Move(5, centre + OnRim(45, kR));
    drags.Up(5);
    EXPECT_FALSE(drags.Holding(5));
}

}  // namespace
}  // namespace dustrun
