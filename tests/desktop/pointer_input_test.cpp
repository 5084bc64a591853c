/*
 * Feeds hand-made SDL mouse and finger events to PointerInput and checks which buttons press, how
 * the steering wheel turns and what is hovered. Mouse and Finger build the events, and the
 * fixture's Send passes them on with the scene and the window size. The window is half the canvas
 * size, so a 200-unit pedal covers 100 window pixels.
 */
#include "desktop/pointer_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/json_scene.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/ui_json.h"
#include "platform/ui/ui_layout.h"

namespace dustrun {
namespace {

using test::ButtonOf;
using test::CanvasNode;
using test::ImageOf;
using test::JsonScene;
using test::RectOf;
using test::UiNode;

SDL_Event Mouse(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// x and y are fractions of the window, where Mouse takes pixels: 0.95 across 640 is pixel 608.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Pedals in the bottom corners of a 1280 x 720 canvas and a wheel in the middle, shown in a
// 640 x 360 window.
class PointerInputTest : public ::testing::Test {
  protected:
    PointerInputTest()
        : s_(Json::array({CanvasNode(
              "Canvas", {UiNode("Brake", {RectOf("bottom-left", 0, 0, 200, 200), ButtonOf()}),
                         UiNode("Gas", {RectOf("bottom-right", 0, 0, 200, 200), ButtonOf()}),
                         UiNode("Behind", {RectOf("center", 0, 0, 400, 400), ButtonOf()}),
                         UiNode("Wheel", {RectOf("center", 0, 0, 200, 200),
                                          ImageOf(),
                                          {{"type", "SteeringWheel"}}})})})),
          brake_(s_.Get<Button>("Canvas/Brake")),
          gas_(s_.Get<Button>("Canvas/Gas")) {}

    void Send(const SDL_Event& e) { input_.Handle(e, &s_.scene(), 640, 360); }

    // Declared ahead of brake_ and gas_, which refer to buttons inside it: members initialise in
    // declaration order.
    JsonScene s_;
    Button& brake_;
    Button& gas_;
    PointerInput input_;
};

TEST_F(PointerInputTest, TwoFingersHoldTwoPedals) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.05f, 0.95f));
    Send(Finger(SDL_FINGERDOWN, 8, 0.95f, 0.95f));
    EXPECT_TRUE(brake_.pressed());
    EXPECT_TRUE(gas_.pressed());
    // Finger 7 lifts at the middle of the window, far from the brake, so the release has to go by
    // finger id and not by position.
    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_FALSE(brake_.pressed());
    EXPECT_TRUE(gas_.pressed());
}

TEST_F(PointerInputTest, AFingerOnTheWheelTurnsItAndPressesNothing) {
    auto& wheel = s_.Get<SteeringWheel>("Canvas/Wheel");
    Send(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.4f));    // above the centre
    // 64 pixels right of the centre is past the wheel's 50-pixel half width, so the held finger
    // keeps turning it from outside.
    Send(Finger(SDL_FINGERMOTION, 3, 0.6f, 0.5f));  // a quarter turn clockwise
    EXPECT_TRUE(wheel.held());
    EXPECT_NEAR(wheel.angle(), 90.0f, 1.0f);
    Send(Finger(SDL_FINGERUP, 3, 0.6f, 0.5f));
    EXPECT_FALSE(wheel.held());
    EXPECT_FALSE(s_.Get<Button>("Canvas/Behind").pressed());
}

TEST_F(PointerInputTest, TheMouseUsesWindowPixels) {
    // Doubles to 1260, 700 on the canvas, inside the gas pedal's corner.
    Send(Mouse(true, 630, 350));
    EXPECT_TRUE(gas_.pressed());
    Send(Mouse(false, 630, 350));
    EXPECT_FALSE(gas_.pressed());
}

TEST_F(PointerInputTest, EventsSynthesisedFromTheOtherDeviceAreSkipped) {
    // Both spots lie on a pedal, so only the device ids can keep these events from pressing.
    Send(Mouse(true, 10, 350, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 1, 0.95f, 0.95f, SDL_MOUSE_TOUCHID));
    EXPECT_FALSE(brake_.pressed());
    EXPECT_FALSE(gas_.pressed());
}

TEST_F(PointerInputTest, HoverFollowsTheMouse) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 20;
    move.motion.y = 340;
    Send(move);
    EXPECT_EQ(input_.Hovered(LayoutUi(s_.scene(), 640, 360)), &brake_);
}

}  // namespace
}  // namespace dustrun
