// The car's set-up from the save store, the checkpoint list and the respawn, on the real car.
#include <gtest/gtest.h>

#include <filesystem>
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

// All five arguments are floats, so the compiler would not notice two of them swapped; keep them
// in the field order of CarRecord. The leading 1.0f is the same for all records, and no test here
// reads it.
CarRecord Record(float torque, float speed, float brakes, float downforce, float traction) {
    return CarRecord{1.0f, torque, speed, brakes, downforce, traction};
}

// The two records differ in each field, so a set-up that reads the wrong index fails, and so does
// one that mixes up two fields.
TEST(HelpscriptSetup, CopiesTheRecordOfItsCarIntoTheControllerBeforeItStarts) {
    for (int car : {0, 1}) {
        SCOPED_TRACE("car " + std::to_string(car));
        PlayerLevel level;
        Profile p;
        p.currentcar = car;
        p.cars = {Record(200, 10, 2000, 7, 0.1f), Record(1000, 50, 10000, 3, 0.5f)};
        level.Load(p);
        const CarRecord& r = p.cars[static_cast<std::size_t>(car)];
        CarController& c = level.controller();
        EXPECT_FLOAT_EQ(c.torquemodifire, r.torque);
        EXPECT_FLOAT_EQ(c.topspeedmodifire, r.speed);
        EXPECT_FLOAT_EQ(c.brakesmodifire, r.brakes);
        EXPECT_FLOAT_EQ(c.downforcemodifire, r.downforce);
        EXPECT_FLOAT_EQ(c.tractionmodifire, r.traction);
        // Folded in by the controller's own start-up, which came after.
        EXPECT_FLOAT_EQ(c.m_FullTorqueOverAllWheels, 2500 + r.torque);
        // The start-up adds the upgrade to the template's own figure. For car 0 that is 120 + 10 =
        // 130 here, 1000 + 2000 = 3000 for the brakes and 100 + 7 = 107 for the downforce.
        EXPECT_FLOAT_EQ(c.m_Topspeed, 120 + r.speed);
        EXPECT_FLOAT_EQ(c.m_BrakeTorque, 1000 + r.brakes);
        EXPECT_FLOAT_EQ(c.m_Downforce, 100 + r.downforce);
        EXPECT_FLOAT_EQ(c.m_Wheels[1]->forwardFriction.stiffness, 1 + r.traction);
        // The test sets no level itself, so 2 comes from the fixture's defaults; the controller
        // and the helper must both hold it.
        EXPECT_EQ(c.currentlevel, 2);
        EXPECT_EQ(level.helper().currentlevel, 2);
    }
}

// On scene 4 the -0.4 replaces the saved traction and is not added to it: an upgrade of 0.5 still
// gives a stiffness of 1 - 0.4 = 0.6, not 1.1. The scene 2 row is the control, where the same
// upgrade gives 1.5.
TEST(HelpscriptSetup, TheDriftMapRunsOnMinusPointFourTractionWhateverTheUpgrade) {
    const struct {
        int level;
        float upgrade;
        float traction;
    } cases[] = {{2, 0.5f, 0.5f}, {4, 0.5f, -0.4f}, {4, 0.0f, -0.4f}};
    for (const auto& k : cases) {
        SCOPED_TRACE("scene " + std::to_string(k.level) + ", upgrade " + std::to_string(k.upgrade));
        PlayerLevel level;
        Profile p;
        p.currentlevel = k.level;
        p.cars[0] = Record(400, 0, 0, 0, k.upgrade);
        level.Load(p, k.level);
        CarController& c = level.controller();
        EXPECT_FLOAT_EQ(c.tractionmodifire, k.traction);
        // Only the traction is overridden on the drift map; the rest of the record must still
        // arrive.
        EXPECT_FLOAT_EQ(c.torquemodifire, 400);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c.m_Wheels[i]->sidewaysFriction.stiffness, 1 + k.traction)
                << "wheel " << i;
        // The handbrake's stored curves include it too.
        EXPECT_FLOAT_EQ(level.input().fricval.stiffness, 1 + k.traction);
    }
}

TEST(HelpscriptSetup, TheShowroomCarIsStillAndHidesItsPanelButGetsItsUpgrades) {
    PlayerLevel level;
    Profile p;
    p.currentlevel = 0;
    p.cars[0] = Record(600, 20, 0, 0, 0.2f);
    Scene& s = level.Load(p, 0);
    helpscript* h = s.FindFirst<helpscript>();
    // ASSERT ends the test here, because the lines below would dereference the null pointer.
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->canvs->active());
    EXPECT_FALSE(h->script4car->drivable);  // the template makes it drivable
    EXPECT_FLOAT_EQ(h->script4car->torquemodifire, 600);
    EXPECT_FLOAT_EQ(h->script4car->tractionmodifire, 0.2f);
    EXPECT_EQ(h->script4car->currentlevel, 0);

    // The counterpart: in a driving level the panel shows and the car can be driven, so the
    // results above belong to the showroom and are not simply the fixture's state.
    PlayerLevel drive;
    Profile q;
    q.mode = "drift";
    drive.Load(q);
    EXPECT_TRUE(drive.helper().canvs->active());
    EXPECT_TRUE(drive.controller().drivable);
}

// The two rows differ in all four settings, so one that is never copied and keeps a fixed value
// fails in at least one row.
TEST(HelpscriptSetup, CopiesTheControlSettingsAndSwitchesTheReflection) {
    const struct {
        const char* conmode;
        bool assist;
        // Without the assist the saved 2.5 survives; with it the saved 6.0 must end up as 3.
        float sens;
        bool reflection;
    } cases[] = {{"Tilt", false, 2.5f, true}, {"Steering", true, 6.0f, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.conmode);
        PlayerLevel level;
        Profile p;
        p.conmode = k.conmode;
        p.steeringassist = k.assist;
        p.steeringsens = k.sens;
        p.reflection = k.reflection;
        level.Load(p);
        CarUserControl& in = level.input();
        EXPECT_EQ(in.conmethod, k.conmode);
        EXPECT_EQ(in.steeringassist, k.assist);
        // The assist's start-up press overrides the saved sensitivity.
        EXPECT_FLOAT_EQ(in.steeringcon, k.assist ? 3.0f : k.sens);
        EXPECT_EQ(level.helper().probe->enabled(), k.reflection);
    }
}

// Five ways for the car's record to be absent. A missing record must leave the modifiers at zero,
// and must not borrow another car's: with one record saved, car 1 may not pick up the 800 torque
// of car 0.
TEST(HelpscriptSetup, MissingShortOrBrokenCarRecordsLeaveTheCarAsBuiltAndSaySo) {
    const struct {
        const char* what;
        int car;
        int records;  // records saved; -1 none, -2 not a list
        int level;
    } cases[] = {
        {"one record, car 1", 1, 1, 2},
        {"empty list", 0, 0, 2},
        {"no key", 0, -1, 2},
        {"not a list", 0, -2, 2},
        {"short on the drift map", 1, 1, 4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Three rows expect the same message for car 0, so a line left in the log by an earlier
        // row would let a later one pass without logging anything.
        DebugLog::Clear();
        PlayerLevel level;
        Profile p;
        p.currentcar = k.car;
        p.currentlevel = k.level;
        // The negative markers are clamped to 0 before the cast; -1 turned into a size_t would ask
        // for an enormous list.
        p.cars.assign(static_cast<std::size_t>(std::max(k.records, 0)),
                      Record(800, 30, 4000, 0, 0.3f));
        // The order matters: write a whole save, damage it on disk, then load by level number
        // alone so that the car starts from the damaged files.
        level.Write(p);
        // remove() just returns false when the file does not exist. If the key were renamed, this
        // row would quietly become a repeat of the empty list row.
        if (k.records == -1) std::filesystem::remove(level.save().Folder() / "carsdata");
        // This is still valid JSON, but a string where a list is expected, so parsing succeeds and
        // the type has to be checked.
        if (k.records == -2) level.save().SaveJson("carsdata", nlohmann::json("oops"));
        level.Load(k.level);
        CarController& c = level.controller();
        EXPECT_EQ(c.torquemodifire, 0.0f);
        EXPECT_EQ(c.topspeedmodifire, 0.0f);
        EXPECT_EQ(c.brakesmodifire, 0.0f);
        // The drift map's traction does not depend on a record being found.
        EXPECT_EQ(c.tractionmodifire, k.level == 4 ? -0.4f : 0.0f);
        EXPECT_FLOAT_EQ(c.m_FullTorqueOverAllWheels, 2500);
        EXPECT_TRUE(DebugLog::Contains("none for car " + std::to_string(k.car)));
    }
}

// Checkpoint objects made in code at exact positions.
SceneObject& Checkpoint(Scene& s, const Vec3& at, float yaw = 0.0f) {
    SceneObject* o = s.CreateObject("cp");
    o->tag = "checkpoint";
    o->transform().localPosition = at;
    o->transform().localRotation = EulerDegrees(Vec3(0, yaw, 0));
    auto* box = o->Add<BoxCollider>();
    box->isTrigger = true;
    return *o;
}

// Places count as the same within about 1e-5, measured as a straight-line distance and not per
// axis: the fourth row is only 8e-6 off on x and on z, yet 1.13e-5 away in all, so it is listed.
// The last row returns to the first place while the newest entry is 2e-5 away, so comparing with
// the newest entry alone would wrongly add a fourth.
TEST(HelpscriptCheckpoints, ListsDistinctPlacesAndRespawnsAtTheLastEntered) {
    PlayerLevel level;
    Scene& s = level.Load(Profile{});
    helpscript& h = level.helper();
    // Small coordinates keep these offsets representable. Near 0.5 floats are about 6e-8 apart,
    // but near 150 the gap is 1.5e-5, which would swallow most of them.
    const Vec3 base(0.5f, 1.0f, 0.5f);
    const struct {
        Vec3 offset;
        // A different yaw in each row shows which checkpoint the respawn rotation came from, even
        // where the positions coincide.
        float yaw;
        std::size_t listed;  // entries after entering it
    } cases[] = {
        {Vec3(0), 0, 1},
        {Vec3(0.000009f, 0, 0), 30, 1},          // 9e-6 away: the same place
        {Vec3(0.000006f, 0, 0.000006f), 60, 1},  // 8.5e-6 away diagonally: the same place
        {Vec3(0.000008f, 0, 0.000008f), 90, 2},  // 1.13e-5 away: a new one
        {Vec3(0.00002f, 0, 0), 120, 3},
        {Vec3(0), 150, 3},  // back to the first place
    };
    for (const auto& k : cases) {
        SceneObject& cp = Checkpoint(s, base + k.offset, k.yaw);
        // Called directly, with no physics step, so each row makes exactly one entry and the car's
        // own position plays no part.
        h.OnOverlapBegin(*cp.Find<Collider>());
        EXPECT_EQ(h.checkpositions.size(), k.listed) << k.yaw;
        // The respawn point follows every checkpoint, listed or not.
        EXPECT_EQ(h.checkposition, cp.transform().position());
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::abs(glm::dot(h.checkrotation, cp.transform().rotation())), 1.0f, 1e-6f);
    }
    EXPECT_EQ(h.checkpositions.front()->transform().position(), base);
}

TEST(HelpscriptCheckpoints, DrivingThroughTheLevelsCheckpointsAndIntoWater) {
    PlayerLevel level;
    Scene& s = level.Load(Profile{});
    helpscript& h = level.helper();
    RigidBody& body = level.body();
    // A copy, since checkposition moves on once a checkpoint is entered.
    const Vec3 made = h.checkposition;

    // Water before any checkpoint: back where the car was made.
    body.Teleport(s.Find("Water")->transform().position(), Quat(1, 0, 0, 0));
    body.SetVelocity(Vec3(0, 0, 10));
    level.Run(0.1f);
    EXPECT_LT(glm::length(level.car()->transform().position() - made), 0.5f);
    EXPECT_TRUE(h.checkpositions.empty());

    // Through the twin checkpoints at one place, then the second one.
    for (const char* name : {"CheckpointA", "CheckpointB", "CheckpointA"}) {
        body.Teleport(s.Find(name)->transform().position() + Vec3(0, -0.5f, 0), Quat(1, 0, 0, 0));
        level.Run(0.06f);
        body.Teleport(Vec3(0, 0.2f, 150), Quat(1, 0, 0, 0));  // out again
        level.Run(0.06f);
    }
    ASSERT_EQ(h.checkpositions.size(), 2u);
    // Checked by position and not by name, because either twin may be the one that got listed.
    EXPECT_EQ(h.checkpositions[0]->transform().position(),
              s.Find("CheckpointA")->transform().position());
    EXPECT_EQ(h.checkpositions[1]->name, "CheckpointB");
    // A was entered last although B is the last one listed, so a respawn taken from the end of the
    // list would land in the wrong place.
    const Vec3 last = s.Find("CheckpointA")->transform().position();
    EXPECT_EQ(h.checkposition, last);

    body.Teleport(s.Find("Water")->transform().position(), EulerDegrees(Vec3(0, 70, 0)));
    body.SetVelocity(Vec3(8, 0, 0));
    // Kept for the whole 0.04 s, 8 m/s would carry the car 0.32 m, beyond the 0.2 m allowed below.
    level.Run(0.04f);
    EXPECT_LT(glm::length(level.car()->transform().position() - last), 0.2f);
    EXPECT_LT(body.speed(), 0.5f);
}

TEST(HelpscriptCheckpoints, ResetStopsTheCarButLeavesItsSpin) {
    PlayerLevel level;
    level.Load(Profile{});
    RigidBody& body = level.body();
    body.Teleport(Vec3(20, 4, 20), EulerDegrees(Vec3(10, 120, 0)));
    body.SetVelocity(Vec3(3, -2, 9));
    body.SetAngularVelocity(Vec3(0.5f, 1.5f, 0));
    // No step runs between the reset and the checks, so gravity and contacts cannot disturb them
    // and the position and velocity can be compared exactly.
    level.helper().carReset();
    EXPECT_EQ(level.car()->transform().position(), level.helper().checkposition);
    EXPECT_EQ(body.velocity(), Vec3(0.0f));
    Vec3 spin = body.angularVelocity();
    EXPECT_NEAR(spin.x, 0.5f, 1e-5f);
    EXPECT_NEAR(spin.y, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace dustrun
