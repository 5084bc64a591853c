// Gamepads through SDL's virtual joystick: plugged in while the game runs, a pad drives at once;
// unplugged, it lets go of everything and a level is told to pause; it buzzes on a dirt road and
// not on tarmac.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop/device_input.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input_state.h"
#include "platform/physics/rigid_body.h"
#include "support/temp_dir.h"

namespace dustrun {
namespace {

class VirtualPad : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0)
            << SDL_GetError();
        Pump();  // whatever was there before
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS); }

    // What the pad's motors were last told, through the virtual pad's rumble hook.
    static inline Uint16 lastLow = 0, lastHigh = 0;
    static inline int rumbles = 0;
    static int Rumble(void*, Uint16 low, Uint16 high) {
        lastLow = low;
        lastHigh = high;
        ++rumbles;
        return 0;
    }

    int Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.Rumble = &VirtualPad::Rumble;
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }
    void Pump() {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) devices.Handle(e, input);
    }

    InputState input;
    DeviceInput devices;
};

TEST_F(VirtualPad, PluggedMidRaceItDrivesAtOnceAndUnpluggedItLetsGo) {
    devices.OpenPads();
    const int index = Plug();
    ASSERT_GE(index, 0);
    Pump();
    ASSERT_TRUE(SDL_IsGameController(index)) << "the virtual pad has a gamepad mapping";
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr) << "the game opened the pad it was told of";

    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_X, 1);
    Pump();
    EXPECT_FLOAT_EQ(input.PadAxis("pad righttrigger"), 1.0f);
    EXPECT_FLOAT_EQ(input.PadAxis("pad leftx-"), 1.0f);
    EXPECT_FLOAT_EQ(input.PadAxis("pad leftx+"), 0.0f);
    EXPECT_TRUE(input.GetKey("pad x"));
    EXPECT_TRUE(input.GetKey("c")) << "X still stands for C in the menus";
    EXPECT_FALSE(input.GetKeyboardKey("c")) << "but is no keyboard key for the bindings";
    EXPECT_EQ(input.bindings.Value(input, DriveAction::Throttle), 1.0f);
    EXPECT_TRUE(input.bindings.Pressed(input, DriveAction::Camera));
    EXPECT_FALSE(input.padUnplugged);

    SDL_JoystickDetachVirtual(index);
    Pump();
    EXPECT_TRUE(input.padUnplugged) << "a race pauses";
    EXPECT_EQ(input.PadAxis("pad righttrigger"), 0.0f) << "no throttle left held";
    EXPECT_FALSE(input.GetKey("pad x"));
    EXPECT_FALSE(input.GetKey("c"));
    EXPECT_EQ(input.bindings.Value(input, DriveAction::Throttle), 0.0f);
}

// A rumble request reaches the pad scaled by its strength, once, and not at all when the
// player switched rumble off.
TEST_F(VirtualPad, RumbleRequestsReachThePadUnlessSwitchedOff) {
    const int index = Plug();
    ASSERT_GE(index, 0);
    Pump();
    rumbles = 0;
    input.Rumble(0.25f, 0.2f);
    input.Rumble(0.5f, 0.3f);  // the stronger one wins
    input.Rumble(0.1f, 1.0f);
    devices.ApplyRumble(input);
    EXPECT_EQ(rumbles, 1);
    EXPECT_NEAR(lastLow, 0.5 * 65535, 2);
    EXPECT_NEAR(lastHigh, 0.3 * 65535, 2);
    EXPECT_EQ(input.rumbleStrength, 0.0f) << "a request is for one frame";
    devices.ApplyRumble(input);
    EXPECT_EQ(rumbles, 1) << "nothing asked, nothing sent";

    input.rumbleOn = false;
    input.Rumble(1.0f, 0.2f);
    devices.ApplyRumble(input);
    EXPECT_EQ(rumbles, 1) << "switched off";
    SDL_JoystickDetachVirtual(index);
    Pump();
}

// The player's car rolling at 15 m/s along the rally's dirt road and along the circuit's tarmac
// in free roam, each for a second after it has settled: the frames in which the pad rumbles.
TEST_F(VirtualPad, TheDirtRoadIsFeltAndTarmacIsNot) {
    const int index = Plug();
    ASSERT_GE(index, 0);
    Pump();
    const struct {
        const char* road;
        Vec3 at;          // m, on the road's middle, heading along +z
        int least, most;  // frames of 50 that rumble
    } cases[] = {
        {"dirt", {-305.0f, 0.4f, -115.0f}, 35, 50},
        {"tarmac", {-190.0f, 0.4f, -60.0f}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        test::TempDir folder;
        std::filesystem::create_directories(folder.path() / "save");
        for (auto [key, text] : {std::pair{"mode", "\"freeroam\""},
                                 {"currentcar", "0"},
                                 {"currentlevel", "2"},
                                 {"conmode", "\"Touch\""}})
            std::ofstream(folder.path() / "save" / key) << text;
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = folder.path() / "save";
        Engine engine(config);
        engine.scenes().LoadNow(2);
        const auto frame = [&] {
            engine.Tick(FrameClock::kFrameSeconds);
            devices.ApplyRumble(engine.input());
        };
        for (int i = 0; i < 20; ++i) frame();
        SceneObject* car = engine.scenes().current()->Find("PlayerCar");
        ASSERT_NE(car, nullptr);
        auto* body = car->Find<RigidBody>();
        ASSERT_NE(body, nullptr);
        body->Teleport(c.at, Quat(1, 0, 0, 0));
        body->SetVelocity(Vec3(0.0f));
        for (int i = 0; i < 30; ++i) frame();  // settled on its wheels
        body->SetVelocity(Vec3(0.0f, 0.0f, 15.0f));
        rumbles = 0;
        for (int i = 0; i < 50; ++i) frame();
        EXPECT_GE(rumbles, c.least);
        EXPECT_LE(rumbles, c.most);
        EXPECT_GT(body->speed(), 8.0f) << "still rolling";
    }
    SDL_JoystickDetachVirtual(index);
    Pump();
}

}  // namespace
}  // namespace dustrun
