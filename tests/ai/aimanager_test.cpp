// The opponent's race supervisor on a floating body (no gravity, no drag): respawn timing and
// placement, the checkpoint list, the lap gate and braking zones.
#include "ai/aimanager.h"

#include <gtest/gtest.h>

#include "ai/ai_rig.h"
#include "ai/dragpointscript.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace dustrun {
namespace {

// Exercises an aimanager on a single box-shaped car, partly by calling its overlap handlers
// directly and partly by letting physics carry the car through trigger volumes. The fixture builds
// the car, points the manager at its body and runs one frame, so every test moves the car only
// after the manager has seen it at the origin. Respawning needs startai first, while checkpoints,
// the lap flag and braking zones are also handled without it. Waits are measured on the scene's
// clock, which advances 0.02 s per frame.
class Aimanager : public ::testing::Test {
  protected:
    Aimanager() {
        car = s.scene().CreateObject("AiCar");
        car->tag = "aicar";
        body = car->Add<RigidBody>();
        body->mass = 1000;
        // Nothing holds the car up here, so with gravity on it would fall away from the exact
        // positions the tests compare.
        body->useGravity = false;
        car->Add<BoxCollider>()->size = Vec3(1.8f, 1.2f, 4.2f);
        manager = car->Add<aimanager>();
        manager->aicar = body;
        s.Frames(1);
    }
    // A trigger volume with a tag, at a pose.
    Collider& Volume(const std::string& tag, Vec3 at, float yaw = 0, Vec3 size = Vec3(20, 6, 1)) {
        SceneObject* o = s.scene().CreateObject(tag + " volume");
        o->tag = tag;
        o->transform().localPosition = at;
        o->transform().localRotation = EulerDegrees(Vec3(0, yaw, 0));
        auto* box = o->Add<BoxCollider>();
        // A trigger reports overlaps without pushing back, so the car can drive through the
        // volume.
        box->isTrigger = true;
        box->size = size;
        return *box;
    }
    // Steps until the car is back at `where`; the game time it took, or -1.
    float SecondsUntilAt(const Vec3& where, float limit) {
        float from = s.Now();
        for (int k = 0; k < static_cast<int>(limit / 0.02f); ++k) {
            s.Frames(1);
            // A car already at `where` would count after a single frame, so callers move it away
            // first.
            if (glm::length(car->transform().position() - where) < 1e-3f) return s.Now() - from;
        }
        // Callers check for a lower bound of at least 0, so a car that never arrives fails them.
        return -1;
    }

    test::AiScene s;
    SceneObject* car = nullptr;
    RigidBody* body = nullptr;
    aimanager* manager = nullptr;
};

TEST_F(Aimanager, StuckCarGoesBackToItsStartEveryTwoSecondsOnceStarted) {
    EXPECT_VEC_NEAR(manager->checkposition(), Vec3(0));
    body->Teleport(Vec3(50, 0, 0), Quat(1, 0, 0, 0));
    // 150 frames are 3 s, longer than the 2 s dwell time, so a respawn would have shown by now.
    s.Frames(150);
    EXPECT_VEC_NEAR(car->transform().position(), Vec3(50, 0, 0)) << "no supervision before startai";

    manager->startai();
    EXPECT_TRUE(manager->start);
    EXPECT_NEAR(manager->dwelltime(), s.Now() + 2, 1e-4);
    float first = SecondsUntilAt(Vec3(0), 3);
    EXPECT_GT(first, 1.99f);
    EXPECT_LT(first, 2.05f);
    // Still stuck: again 2 s after the last respawn.
    body->Teleport(Vec3(0, 0, 30), Quat(1, 0, 0, 0));
    // The clock is first read after the frame that respawned the car, so the lower bound below is
    // one frame (0.02 s) looser than the first.
    float second = SecondsUntilAt(Vec3(0), 3);
    EXPECT_GT(second, 1.97f);
    EXPECT_LT(second, 2.05f);
}

TEST_F(Aimanager, MovingCarIsLeftAloneAndRespawnKeepsVelocity) {
    manager->startai();
    body->SetVelocity(Vec3(0, 0, 2.5f));  // just above the stuck speed
    // 5 s at 2.5 m/s cover about 12.5 m. The dwell time runs out after 2 s of that, so it is the
    // speed alone that prevents a respawn.
    s.Frames(250);
    EXPECT_GT(car->transform().position().z, 10.0f);
    body->SetVelocity(Vec3(0, 0, 1.5f));
    s.Frames(1);
    // The tolerance leaves room for one step of travel after the respawn: 1.5 m/s for 0.02 s is
    // 0.03 m.
    EXPECT_VEC_NEAR(car->transform().position(), Vec3(0), 0.05f)
        << "slow and past the dwell time: respawned at once";
    EXPECT_NEAR(body->velocity().z, 1.5f, 1e-3) << "the velocity is left as it was";
}

TEST_F(Aimanager, RespawnTakesTheLastCheckpointsPose) {
    // A yaw of 90 turns the volume's forward from +z to +x, the direction the car must face after
    // its respawn.
    Collider& cp = Volume("checkpoint", Vec3(20, 0, 5), 90);
    manager->OnOverlapBegin(cp);
    EXPECT_VEC_NEAR(manager->checkposition(), Vec3(20, 0, 5));
    manager->startai();
    body->Teleport(Vec3(-40, 0, 0), Quat(1, 0, 0, 0));
    EXPECT_GT(SecondsUntilAt(Vec3(20, 0, 5), 3), 0);
    EXPECT_VEC_NEAR(car->transform().forward(), Vec3(1, 0, 0));
}

TEST_F(Aimanager, CheckpointListCountsEachPlaceOnceWhileTheRespawnPointFollows) {
    Collider& a = Volume("checkpoint", Vec3(0, 0, 10));
    Collider& b = Volume("checkpoint", Vec3(0, 0, 20));
    Collider& twin = Volume("checkpoint", Vec3(0, 0, 20), 180);  // another object in b's place
    Collider& c = Volume("checkpoint", Vec3(0, 0, 30));
    Collider& plain = Volume("Untagged", Vec3(0, 0, 40));
    const struct {
        Collider* entered;
        std::size_t listed;
        Vec3 respawn;
    } steps[] = {
        {&a, 1, {0, 0, 10}},    {&b, 2, {0, 0, 20}}, {&a, 2, {0, 0, 10}},  // a second lap's pass
        {&twin, 2, {0, 0, 20}}, {&c, 3, {0, 0, 30}}, {&plain, 3, {0, 0, 30}},
    };
    for (const auto& k : steps) {
        manager->OnOverlapBegin(*k.entered);
        // The list compares places, not objects: `twin` is a different object from `b` but leaves
        // the count at 2.
        EXPECT_EQ(manager->checkpositions.size(), k.listed)
            << k.entered->object().transform().position().z;
        // The respawn point moves even when the list does not grow, as when `a` is entered again;
        // the untagged volume changes neither.
        EXPECT_VEC_NEAR(manager->checkposition(), k.respawn);
    }
    EXPECT_EQ(manager->checkpositions[0], &a.object());
    // The first object entered at a place keeps the entry; `twin` does not replace it.
    EXPECT_EQ(manager->checkpositions[1], &b.object());
    EXPECT_EQ(manager->checkpositions[2], &c.object());
    EXPECT_VEC_NEAR(manager->checkrotation() * Vec3(0, 0, 1), Vec3(0, 0, 1));
    EXPECT_FALSE(manager->lappass);
}

TEST_F(Aimanager, DrivingThroughTheTrackFillsTheListAndFlagsTheLapGate) {
    Volume("checkpoint", Vec3(0, 0, 15));
    Volume("racecheck", Vec3(0, 0, 25));
    Volume("checkpoint", Vec3(0, 0, 35));
    body->SetVelocity(Vec3(0, 0, 20));
    // 100 frames at 20 m/s are 40 m, past the last volume at z = 35. Each frame moves the car 0.4
    // m, less than a volume's 1 m depth, so none is skipped.
    s.Frames(100);
    ASSERT_EQ(manager->checkpositions.size(), 2u);
    EXPECT_NEAR(manager->checkpositions[0]->transform().position().z, 15, 1e-4);
    EXPECT_NEAR(manager->checkpositions[1]->transform().position().z, 35, 1e-4);
    EXPECT_TRUE(manager->lappass);
    EXPECT_VEC_NEAR(manager->checkposition(), Vec3(0, 0, 35));
}

TEST_F(Aimanager, BrakingZoneDragsOnlyAFastCar) {
    Collider& zone = Volume("stopdrag", Vec3(0, 0, 300), 0, Vec3(20, 6, 60));
    zone.object().Add<dragpointscript>()->dragvalue = 3;
    body->drag = 0.1f;

    body->SetVelocity(Vec3(0, 0, 8));
    manager->OnOverlapStep(zone);
    EXPECT_FALSE(manager->stopping()) << "already slower than 10 m/s";
    EXPECT_FLOAT_EQ(body->drag, 0.1f);

    body->SetVelocity(Vec3(0, 0, 15));
    manager->OnOverlapStep(zone);
    EXPECT_TRUE(manager->stopping());
    EXPECT_FLOAT_EQ(body->drag, 3);

    // A value that is neither the zone's 3 nor the normal 0.1 proves that leaving the zone writes
    // the drag itself.
    body->drag = 7;
    manager->OnOverlapEnd(zone);
    EXPECT_FALSE(manager->stopping());
    EXPECT_FLOAT_EQ(body->drag, 0.1f) << "leaving always restores the normal drag";

    // The body still moves at 15 m/s, so being too slow cannot be why this volume is ignored.
    manager->OnOverlapStep(Volume("checkpoint", Vec3(0, 0, -50)));
    EXPECT_FALSE(manager->stopping()) << "other volumes are no braking zones";
}

TEST_F(Aimanager, BrakingZoneBrakesAStartedCarOnlyWhileItIsFaster) {
    // The zone runs from z = 10 to z = 70.
    Volume("stopdrag", Vec3(0, 0, 40), 0, Vec3(20, 6, 60))
        .object()
        .Add<dragpointscript>()
        ->dragvalue = 2;
    body->drag = 0.1f;
    manager->startai();
    body->SetVelocity(Vec3(0, 0, 15));
    DebugLog::Clear();
    auto driveTo = [&](float z) {
        // The cap of 5000 frames ends the loop if the car stops short of `z`.
        for (int k = 0; k < 5000 && car->transform().position().z < z; ++k) s.Frames(1);
    };
    driveTo(20);
    // The flag stays set for the rest of the zone although the drag is already back to normal, so
    // it does not tell which drag is in force.
    EXPECT_TRUE(manager->stopping());
    EXPECT_LT(body->speed(), 10.0f);
    // Drag 2 held for this long would have left under 2 m/s; the normal drag is back instead.
    EXPECT_GT(body->speed(), 8.5f);
    EXPECT_FLOAT_EQ(body->drag, 0.1f);
    int lines = 0;
    for (const auto& l : DebugLog::Lines()) lines += l == "counter measure";
    EXPECT_EQ(lines, 1) << "logged when the measure takes effect, not on every step";

    // The car reaches 2.1 m behind its centre, so it is clear of the zone's end at z = 70 only
    // beyond z = 72.1.
    driveTo(75);
    EXPECT_FALSE(manager->stopping());
    EXPECT_FLOAT_EQ(body->drag, 0.1f);
}

}  // namespace
}  // namespace dustrun
