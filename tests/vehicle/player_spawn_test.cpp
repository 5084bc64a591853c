// The player-car spawner: which car, where, whether it may drive, and the button forwarders.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel.h"
#include "vehicle/player_level.h"

namespace dustrun {
namespace {

using test::PlayerLevel;
using test::Profile;

// Same orientation, whatever the sign of the quaternion.
float RotationMatch(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)); }

// Lap and drift share LapStart, so the drivable flag is what tells those two rows apart. Race and
// drift appear again in level 4 to show that the start point and the flag follow the mode, not the
// scene number. Every row builds its own level, so nothing spawned for one mode is left over for
// the next.
TEST(PlayerSpawn, EachModeStartsAtItsPointAndOnlyDriftDrivesAtOnce) {
    const struct {
        const char* mode;
        int level;
        const char* start;
        bool drivable;
    } cases[] = {
        {"freeroam", 2, "Spawner", false}, {"race", 2, "RaceStart", false},
        {"rally", 2, "RallyStart", false}, {"lap", 2, "LapStart", false},
        {"drift", 2, "LapStart", true},    {"race", 4, "RaceStart", false},
        {"drift", 4, "LapStart", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.mode) + " in scene " + std::to_string(k.level));
        PlayerLevel level;
        Profile p;
        p.mode = k.mode;
        // The saved level number and the scene's build index reach the game by different routes,
        // the save store and the scene load, so both are set to the same level.
        p.currentlevel = k.level;
        Scene& s = level.Load(p, k.level);
        // The accessors below go through the spawned car or the spawner's references, so a missing
        // car has to end the test here rather than be dereferenced.
        ASSERT_NE(level.car(), nullptr);
        EXPECT_EQ(level.spawner().currentlevel, k.level);
        EXPECT_EQ(level.controller().drivable, k.drivable);
        // Addresses are compared, not values: the input must hold the very wheel of this scene's
        // canvas.
        EXPECT_EQ(level.input().steering, &level.wheel());
        EXPECT_EQ(&level.helper().object(), s.Find("PlayerCar/Helper"));
        // The respawn point is the pose the car was made at; one step later it has barely moved.
        SceneObject& start = level.object(k.start);
        EXPECT_LT(glm::length(level.helper().checkposition - start.transform().position()), 1e-4f);
        EXPECT_NEAR(RotationMatch(level.helper().checkrotation, start.transform().rotation()), 1.0f,
                    1e-5f);
        EXPECT_LT(glm::length(level.car()->transform().position() - start.transform().position()),
                  0.1f);
    }
}

// The throttle is held for 75 steps (1.5 s at 0.02 s each). The two limits, over 2 and under 0.05,
// lie far apart so that a locked car may still settle a little on its wheels: the distance is
// measured in all three axes, height included.
TEST(PlayerSpawn, OnlyADrivableCarMovesOnTheThrottle) {
    for (const char* mode : {"drift", "race"}) {
        SCOPED_TRACE(mode);
        PlayerLevel level;
        Profile p;
        p.mode = mode;
        level.Load(p);
        Vec3 start = level.car()->transform().position();
        level.button("Throttle").Press();
        level.Run(1.5f);
        // No step runs between the release and the measurement, so the distance covers just the
        // time the pedal was held.
        level.button("Throttle").Release();
        float moved = glm::length(level.car()->transform().position() - start);
        if (std::string(mode) == "drift")
            EXPECT_GT(moved, 2.0f);
        else
            EXPECT_LT(moved, 0.05f);
    }
}

// The default profile owns two cars, so 1 is its last valid number. The name, the index and the
// price are all checked, to show that the second car arrived with its own data and not just
// another name.
TEST(PlayerSpawn, TheSavedCarNumberPicksTheTemplate) {
    PlayerLevel level;
    Profile p;
    p.currentcar = 1;
    level.Load(p);
    EXPECT_EQ(level.car()->name, "PlayerCarBlue");
    EXPECT_EQ(level.controller().carindex, 1);
    EXPECT_FLOAT_EQ(level.input().price, 300000.0f);
}

// 2 is the first number past the two cars, 17 is far past them and -1 lies below the list. Each
// must still produce a car, and the log must name the rejected number.
TEST(PlayerSpawn, ACarNumberOffTheListFallsBackToTheFirstCar) {
    for (int bad : {2, 17, -1}) {
        SCOPED_TRACE(bad);
        // The log is shared by the whole program, so it is emptied before the level is built; the
        // message found below then comes from this start.
        DebugLog::Clear();
        PlayerLevel level;
        Profile p;
        p.currentcar = bad;
        level.Load(p);
        ASSERT_NE(level.car(), nullptr);
        EXPECT_EQ(level.car()->name, "PlayerCar");
        EXPECT_TRUE(DebugLog::Contains("saved car " + std::to_string(bad) + " is not in the list"));
    }
}

// Start point and permission are separate results. Freeroam also starts at the Spawner but is held
// at first, while an empty or unlisted mode lands on the same point with a car that may drive.
TEST(PlayerSpawn, AnUnknownModeStartsAtTheSpawnerAndMayDrive) {
    for (const char* mode : {"", "timetrial"}) {
        SCOPED_TRACE(mode);
        DebugLog::Clear();
        PlayerLevel level;
        Profile p;
        p.mode = mode;
        level.Load(p);
        ASSERT_NE(level.car(), nullptr);
        EXPECT_LT(glm::length(level.helper().checkposition -
                              level.object("Spawner").transform().position()),
                  1e-4f);
        EXPECT_TRUE(level.controller().drivable);
        EXPECT_TRUE(DebugLog::Contains("unknown mode"));
    }
}

// The spawner's three references stay null in all four scenes, even in the menu, where a car does
// exist. Code that runs in these scenes therefore can't use them to tell whether a car is there.
TEST(PlayerSpawn, OtherScenesGetNoCarAndTheMenuAShowroomCarWithoutReferences) {
    for (int index : {0, 1, 3, 5}) {
        SCOPED_TRACE(index);
        PlayerLevel level;
        Profile p;
        p.currentlevel = index;
        Scene& s = level.Load(p, index);
        EXPECT_EQ(level.spawner().spawnedcar, nullptr);
        EXPECT_EQ(level.spawner().controller, nullptr);
        EXPECT_EQ(level.spawner().helper, nullptr);
        // The lookup goes by name because the level's car accessor reads spawnedcar, which is null
        // here.
        SceneObject* car = s.Find("PlayerCar");
        if (index == 0) {
            ASSERT_NE(car, nullptr);
            EXPECT_LT(glm::length(car->transform().position() -
                                  level.object("Spawner").transform().position()),
                      0.1f);
        } else {
            EXPECT_EQ(car, nullptr);
        }
        // The forwarders have nobody to reach, and say nothing.
        level.button("Throttle").Press();
        level.button("Throttle").Release();
        level.button("Reset").Click();
    }
}

TEST(PlayerSpawn, ALevelLeftPausedStartsWithTheClockRunning) {
    PlayerLevel level;
    // The profile is written separately because the Load that takes just an index leaves the save
    // store alone. The clock is then stopped between the two, as if the player had left from a
    // pause.
    level.Write(Profile{});
    level.engine().time().timeScale = 0.0f;
    level.Load(2);
    EXPECT_EQ(level.engine().time().timeScale, 1.0f);
    double before = level.engine().time().time;
    // Five frames of 0.02 s. A clock still stopped would leave the time equal to the value taken
    // before.
    level.Run(0.1f);
    EXPECT_GT(level.engine().time().time, before);
}

// Presses and releases are checked without running a frame, so each forwarder has to act within
// the button call itself. The pedals are read from the class, the steering and camera state from
// this car's input.
TEST(PlayerSpawn, TheButtonsReachTheCarThroughTheSpawner) {
    PlayerLevel level;
    level.Load(Profile{});
    CarUserControl& in = level.input();
    level.button("Throttle").Press();
    EXPECT_EQ(CarUserControl::v, 1.0f);
    level.button("Throttle").Release();
    EXPECT_EQ(CarUserControl::v, 0.0f);

    level.button("Brake").Press();
    EXPECT_EQ(CarUserControl::b, -1.0f);
    EXPECT_TRUE(level.object("PlayerCar/BrakeLight").active());
    level.button("Brake").Release();
    EXPECT_EQ(CarUserControl::b, 0.0f);

    level.button("Handbrake").Press();
    EXPECT_EQ(CarUserControl::h, 1.0f);
    // Wheel 3 is a rear wheel; 0.3 is the loosened rear grip, so the press got as far as the tyres
    // and not just the shared handbrake value.
    EXPECT_FLOAT_EQ(level.controller().m_Wheels[3]->sidewaysFriction.stiffness, 0.3f);
    level.button("Handbrake").Release();
    EXPECT_EQ(CarUserControl::h, 0.0f);

    level.button("Left").Press();
    EXPECT_FALSE(in.lcenter);
    EXPECT_FLOAT_EQ(in.steerangle.y, -25.0f);
    // Right goes down while Left is still held, to show that each side keeps its own flag: a press
    // clears it and the release of that same side sets it.
    level.button("Right").Press();
    EXPECT_FALSE(in.rcenter);
    level.button("Right").Release();
    level.button("Left").Release();
    EXPECT_TRUE(in.lcenter);
    EXPECT_TRUE(in.rcenter);

    level.button("Camera").Press();
    EXPECT_EQ(in.currentcam, 1);
    level.button("RearView").Press();
    EXPECT_TRUE(level.object("PlayerCar/RearCamera").active());
}

TEST(PlayerSpawn, ResetPutsTheCarBackOnItsLastCheckpoint) {
    PlayerLevel level;
    level.Load(Profile{});
    SceneObject& checkpoint = level.object("CheckpointB");
    // The overlap is reported by hand, so the checkpoint is recorded without driving the car
    // through it.
    level.helper().OnOverlapBegin(*checkpoint.Find<Collider>());
    // The car is moved far away, tilted and given speed, so the reset has both a position and a
    // motion to undo. No frame runs after the click, which means the reset must take effect at
    // once.
    level.body().Teleport(Vec3(30, 3, 30), EulerDegrees(Vec3(0, 45, 20)));
    level.body().SetVelocity(Vec3(5, 0, 5));
    level.button("Reset").Click();
    EXPECT_LT(glm::length(level.car()->transform().position() - checkpoint.transform().position()),
              1e-4f);
    EXPECT_EQ(level.body().velocity(), Vec3(0.0f));
}

}  // namespace
}  // namespace dustrun
