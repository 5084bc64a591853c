/*
 * Hands SDL events built in memory straight to DeviceInput and checks what arrives in InputState,
 * the state the game reads. Keys and pad buttons end up as named keys that can be held by both
 * devices at once, while sticks and triggers become scaled numbers. The tests build their own
 * DeviceInput and InputState, because held keys and axis values carry over from one event to the
 * next.
 */
#include "desktop/device_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input_state.h"

namespace dustrun {
namespace {

SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event PadButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}
SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

TEST(DeviceInput, NamesTheKeysTheGameReads) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_w, "w"},           {SDLK_a, "a"},       {SDLK_s, "s"},       {SDLK_d, "d"},
        {SDLK_UP, "up"},         {SDLK_DOWN, "down"}, {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"},
        {SDLK_SPACE, "space"},   {SDLK_c, "c"},       {SDLK_v, "v"},       {SDLK_r, "r"},
        {SDLK_ESCAPE, "escape"}, {SDLK_F5, ""},
    };
    for (auto [key, name] : cases) EXPECT_EQ(KeyName(key), name) << SDL_GetKeyName(key);
}

TEST(DeviceInput, KeyAndPadHoldTheSameKeyTogether) {
    InputState input;
    DeviceInput devices;
    devices.Handle(Key(SDLK_SPACE, true), input);
    EXPECT_TRUE(input.GetKeyDown("space"));
    devices.Handle(PadButton(SDL_CONTROLLER_BUTTON_A, true), input);
    // Ends the frame in which space went down, so a true GetKeyDown below could only come from the
    // repeat event.
    input.EndFrame();
    devices.Handle(Key(SDLK_SPACE, true, true), input);  // auto-repeat is not a new press
    EXPECT_FALSE(input.GetKeyDown("space"));
    devices.Handle(Key(SDLK_SPACE, false), input);
    EXPECT_TRUE(input.GetKey("space")) << "the pad still holds it";
    devices.Handle(PadButton(SDL_CONTROLLER_BUTTON_A, false), input);
    EXPECT_FALSE(input.GetKey("space"));
}

TEST(DeviceInput, PadButtonsStandForTheirKeys) {
    const std::pair<SDL_GameControllerButton, const char*> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "space"},       {SDL_CONTROLLER_BUTTON_X, "c"},
        {SDL_CONTROLLER_BUTTON_Y, "v"},           {SDL_CONTROLLER_BUTTON_B, "pad b"},
        {SDL_CONTROLLER_BUTTON_BACK, "pad back"},
    };
    for (auto [button, key] : cases) {
        // A fresh pair for each row: the button is never released here, so B's "padback" would
        // otherwise still be held when Back is tried.
        InputState input;
        DeviceInput devices;
        devices.Handle(PadButton(button, true), input);
        EXPECT_TRUE(input.GetKey(key)) << key;
        const bool back = button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK;
        EXPECT_EQ(input.GetKeyDown("padback"), back) << "the menus' back, for " << key;
        // Reset is a binding of its own: B and Back are not the reset key, so a remapped reset
        // leaves them, and the city's R does not follow them.
        EXPECT_FALSE(input.GetKey("r")) << key;
    }
}

TEST(DeviceInput, SticksAndTriggersAreDeadZonedAndScaled) {
    InputState input;
    DeviceInput devices;
    devices.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), input);  // inside the dead zone
    EXPECT_EQ(input.padSteer, 0.0f);
    // SDL's axis range is lopsided, -32768 to 32767, yet both ends must give exactly one; dividing
    // by 32767 alone would overshoot on the left.
    devices.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768), input);
    EXPECT_EQ(input.padSteer, -1.0f);
    devices.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), input);
    EXPECT_EQ(input.padSteer, 1.0f);
    devices.Handle(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), input);
    // 16384 / 32767 is just over 0.5, so plain division would fail the upper bound below: the
    // travel left after the dead zone has to be rescaled.
    devices.Handle(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384), input);
    EXPECT_EQ(input.padThrottle, 1.0f);
    EXPECT_GT(input.padBrake, 0.4f);
    EXPECT_LT(input.padBrake, 0.5f);

    // W goes down while steer and throttle are still at 1 from above, so ReleaseAll has both a key
    // and axes to clear.
    devices.Handle(Key(SDLK_w, true), input);
    devices.ReleaseAll(input);  // focus lost
    EXPECT_FALSE(input.GetKey("w"));
    EXPECT_EQ(input.padSteer, 0.0f);
    EXPECT_EQ(input.padThrottle, 0.0f);
}

}  // namespace
}  // namespace dustrun
