// The car's chase cameras and rear view, and the chase camera's follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/chase_camera.h"
#include "platform/render/render_world.h"
#include "vehicle/player_input_rig.h"
#include "vehicle/player_level.h"

namespace dustrun {
namespace {

using test::PlayerLevel;
using test::Profile;
using test::TestEngine;

// Which of far, near, bonnet and rear are shown.
std::string Shown(PlayerLevel& level) {
    // One digit per camera object in the order of the list, so "0101" means that the near and rear
    // cameras are both active.
    std::string s;
    for (const char* name : {"FarCamera", "NearCamera", "BonnetCamera", "RearCamera"})
        s += level.object(std::string("PlayerCar/") + name).active() ? '1' : '0';
    return s;
}

// Several cameras can be active at once, so this asks the render world which one it actually draws
// from.
std::string Drawn(PlayerLevel& level) {
    Camera* c = level.scene().System<RenderWorld>().activeCamera();
    return c ? c->object().name : "none";
}

TEST(PlayerCameras, StartShowsOnlyTheCurrentChaseCamera) {
    PlayerLevel level;
    level.Load(Profile{});
    EXPECT_EQ(level.input().currentcam, 0);
    EXPECT_EQ(Shown(level), "1000");
    EXPECT_EQ(Drawn(level), "FarCamera");
}

// Four presses over three cameras take the index 0, 1, 2, 0, 1, which covers the wrap and one step
// beyond it. They go through the on-screen button, so its wiring is tested too.
TEST(PlayerCameras, SwitchCycles) {
    PlayerLevel level;
    level.Load(Profile{});
    const char* expected[] = {"0100", "0010", "1000", "0100"};
    for (const char* e : expected) {
        level.button("Camera").Press();
        level.button("Camera").Release();
        EXPECT_EQ(Shown(level), e);
    }
    EXPECT_EQ(level.input().currentcam, 1);
}

TEST(PlayerCameras, RearViewTwiceRestoresTheChaseCamera) {
    PlayerLevel level;
    level.Load(Profile{});
    // Moves off camera 0 first; otherwise a rear view that always went back to the first camera
    // would pass.
    level.input().switchcamera();
    level.input().rearcam();
    EXPECT_EQ(Shown(level), "0001");
    EXPECT_EQ(Drawn(level), "RearCamera");
    level.input().rearcam();
    EXPECT_EQ(Shown(level), "0100");
    EXPECT_EQ(Drawn(level), "NearCamera");
}

TEST(PlayerCameras, SwitchingDuringTheRearViewShowsTheNextCameraBehindIt) {
    PlayerLevel level;
    level.Load(Profile{});
    level.input().rearcam();
    // The switch turns the near camera on without ending the rear view, so leaving the rear view
    // later only has to hide the rear camera.
    level.input().switchcamera();
    EXPECT_EQ(Shown(level), "0101");
    EXPECT_EQ(Drawn(level), "RearCamera");  // the deeper camera stays the view
    level.input().rearcam();
    EXPECT_EQ(Shown(level), "0100");
}

TEST(PlayerCameras, ACarWithoutCamerasStartsAndSwitchesWithoutHarm) {
    TestEngine env;
    auto scene = env.EmptyScene();
    SceneObject* bare = scene->CreateObject("Bare");
    test::AddWheels(*bare->Add<CarController>());
    auto* in = test::AddPlayerInput(*bare, "");
    // Set before the first frame, which is when the component starts, so that start-up meets an
    // index with no camera behind it. The switch below must bring it back to 0.
    in->currentcam = 3;
    scene->RunFrame(0.02f);
    EXPECT_TRUE(in->started());
    in->switchcamera();
    EXPECT_EQ(in->currentcam, 0);
    in->rearcam();
    in->hbrake();
    in->nothbrake();
    in->lturn();
    // The steering still works after all the calls that found no camera to act on.
    EXPECT_FLOAT_EQ(in->steerangle.y, -25.0f);
}

// Member order matters: the engine must exist before the scene and the scene before its objects,
// and destruction runs the other way round.
struct ChaseRig {
    TestEngine env;
    std::unique_ptr<Scene> scene = env.EmptyScene();
    SceneObject* target = scene->CreateObject("Target");
    // The camera is a child of its target, so the tests read world positions; a local one would
    // hide whether the camera follows.
    SceneObject* cameraObject = scene->CreateObject("Cam", &target->transform());
    ChaseCamera* chase;

    explicit ChaseRig(bool lookBack = false) {
        chase = cameraObject->Add<ChaseCamera>();
        chase->distance = 6.0f;
        chase->height = 2.0f;
        chase->lookHeight = 1.0f;
        chase->lookBack = lookBack;
        // Comes after the settings, so the camera starts in its final place instead of easing
        // towards it.
        chase->Snap();
    }
    Vec3 position() const { return cameraObject->transform().position(); }
    Vec3 forward() const { return cameraObject->transform().forward(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->RunFrame(1.0f / 60.0f);
    }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(ChaseCamera, SitsBehindAndAboveLookingAtTheTargetOrAheadLookingBack) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "rear view" : "chase");
        ChaseRig rig(back);
        float side = back ? 1.0f : -1.0f;
        ExpectNear(rig.position(), Vec3(0, 2, 6 * side), 1e-4f);
        // The aim point is lookHeight, 1 m, above the target. From (0, 2, -6) that is the
        // direction (0, -1, 6), normalised: slightly downwards.
        Vec3 toAim = glm::normalize(Vec3(0, 1, 0) - rig.position());
        ExpectNear(rig.forward(), toAim, 1e-4f);
        EXPECT_NEAR(rig.cameraObject->transform().right().y, 0.0f, 1e-4f);  // no roll
    }
}

// The target covers 60 m in 120 frames and the camera must still be within a millimetre on each
// axis. A follow that eased its position would trail behind.
TEST(ChaseCamera, FollowsAMovingTargetWithoutFallingBehind) {
    ChaseRig rig;
    for (int i = 0; i < 120; ++i) {
        rig.target->transform().localPosition.z += 0.5f;  // 30 m/s
        rig.Frames(1);
    }
    Vec3 t = rig.target->transform().position();
    ExpectNear(rig.position(), t + Vec3(0, 2, -6), 1e-3f);
}

TEST(ChaseCamera, SwingsRoundSmoothlyAfterATurnAndIgnoresPitch) {
    ChaseRig rig;
    rig.target->transform().localRotation = EulerDegrees(Vec3(0, 90, 0));  // now facing +x
    rig.Frames(1);
    Vec3 early = rig.position();
    // The camera ends at x = -6. After one frame, x between -3 and -0.1 means it has swung between
    // about 1 and 30 degrees of the 90.
    EXPECT_LT(early.x, -0.1f);  // on its way round, not there yet
    EXPECT_GT(early.x, -3.0f);
    // Still 6 m away on the ground plane, so the camera eases its angle; easing the position would
    // cut across the circle.
    EXPECT_NEAR(glm::length(Vec3(early.x, 0, early.z)), 6.0f, 1e-3f);  // round the circle
    rig.Frames(240);
    ExpectNear(rig.position(), Vec3(-6, 2, 0), 1e-2f);

    rig.target->transform().localRotation = EulerDegrees(Vec3(-25, 90, 10));  // nose up, rolled
    rig.Frames(240);
    // The same place as before the pitch and roll, since only the target's heading counts.
    ExpectNear(rig.position(), Vec3(-6, 2, 0), 1e-2f);
}

TEST(ChaseCamera, SnapsWhenSwitchedOnAndHoldsStillWhilePaused) {
    ChaseRig rig;
    rig.cameraObject->SetActive(false);
    rig.target->transform().localRotation = EulerDegrees(Vec3(0, 180, 0));
    rig.cameraObject->SetActive(true);
    // No frame has run since the camera was switched on, so the jump to the new side happens on
    // activation itself.
    ExpectNear(rig.position(), Vec3(0, 2, 6), 1e-4f);

    // With time stopped, the target's turn must not move the camera, even over 30 frames.
    rig.env.engine->time().timeScale = 0.0f;
    rig.target->transform().localRotation = EulerDegrees(Vec3(0, 90, 0));
    rig.Frames(30);
    ExpectNear(rig.position(), Vec3(0, 2, 6), 1e-4f);
    rig.env.engine->time().timeScale = 1.0f;
}

}  // namespace
}  // namespace dustrun
