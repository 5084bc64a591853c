// Trigger and collision events: counts, who receives them, what they carry, and objects that
// leave the world or die while events are being sent.
#include <gtest/gtest.h>

#include "physics_test_scene.h"
#include "platform/physics/physics.h"

namespace dustrun::test {
namespace {

// A ball flying along +z through a trigger box standing at z = 10.
struct FlyThrough {
    PhysicsScene s;
    BoxCollider* gate = s.StaticBox("Gate", Vec3(0, 1, 10), Vec3(4, 4, 2), true);
    PhysicsProbe* gateProbe = gate->object().Add<PhysicsProbe>();
    RigidBody* ball = nullptr;
    PhysicsProbe* ballProbe = nullptr;
    FlyThrough() {
        SceneObject* o = s.Object("Ball", Vec3(0, 1, 0));
        o->Add<SphereCollider>()->radius = 0.5f;
        ball = o->Add<RigidBody>();
        ball->useGravity = false;
        ballProbe = o->Add<PhysicsProbe>();
        ball->SetVelocity(Vec3(0, 0, 10));
    }
};

TEST(PhysicsTrigger, BodyPassingThroughGetsOneEnterStaysAndOneExit) {
    FlyThrough f;
    f.s.Run(2.0f);
    // Overlapping while the ball's centre is within 8.5..11.5 m: 0.3 s, 15 steps.
    for (PhysicsProbe* p : {f.gateProbe, f.ballProbe}) {
        EXPECT_EQ(p->overlapBegin, 1);
        EXPECT_EQ(p->overlapEnd, 1);
        EXPECT_GE(p->overlapStep, 13);
        EXPECT_LE(p->overlapStep, 16);
        EXPECT_EQ(p->contactBegin, 0);
    }
    EXPECT_EQ(f.gateProbe->entered, std::vector<std::string>{"Ball"});
    EXPECT_EQ(f.ballProbe->entered, std::vector<std::string>{"Gate"});
    EXPECT_GT(f.ball->transform().position().z, 19.0f);  // a trigger does not stop it
}

TEST(PhysicsTrigger, TriggerOnAMovingBodyReportsTerrainAndStaticBoxes) {
    PhysicsScene s;
    Terrain* flat = s.Hills(200.0f, 0.0f);
    s.StaticBox("Rock", Vec3(10, 0.5f, 0), Vec3(1.0f));
    // The car's ground sensor: a trigger on a child of a moving body, touching the ground.
    RigidBody* rb = s.DynamicBox("Car", Vec3(0, 1.5f, 0), Vec3(1.0f));
    rb->useGravity = false;
    SceneObject* sensor = s.Object("Sensor", Vec3(0, -1.0f, 0), &rb->transform());
    auto* sphere = sensor->Add<SphereCollider>();
    sphere->radius = 0.7f;
    sphere->isTrigger = true;
    PhysicsProbe* onBody = rb->object().Add<PhysicsProbe>();
    PhysicsProbe* onSensor = sensor->Add<PhysicsProbe>();
    rb->SetVelocity(Vec3(5, 0, 0));
    s.Run(4.0f);
    for (PhysicsProbe* p : {onBody, onSensor}) {
        EXPECT_EQ(p->entered, (std::vector<std::string>{flat->object().name, "Rock"}));
        EXPECT_EQ(p->overlapEnd, 1);  // left the rock, still on the terrain
        EXPECT_GT(p->overlapStep, 150);
    }
    EXPECT_EQ(sphere->attachedRigidbody(), rb);
}

TEST(PhysicsTrigger, DeactivatingReportsExitAndReactivatingEntersAgain) {
    PhysicsScene s;
    PhysicsProbe* zone =
        s.StaticBox("Zone", Vec3(0, 1, 0), Vec3(4.0f), true)->object().Add<PhysicsProbe>();
    RigidBody* crate = s.DynamicBox("Crate", Vec3(0, 1, 0), Vec3(1.0f));
    crate->useGravity = false;
    s.Step(3);
    ASSERT_EQ(zone->overlapBegin, 1);

    crate->object().SetActive(false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(s.scene(), Vec3(0, 1, -5), Vec3(0, 0, 1), 10, hit));
    s.Step();
    EXPECT_EQ(zone->overlapEnd, 1);
    int stays = zone->overlapStep;
    s.Step(3);
    EXPECT_EQ(zone->overlapStep, stays);

    crate->object().SetActive(true);
    s.Step();
    EXPECT_EQ(zone->overlapBegin, 2);
    ASSERT_TRUE(Physics::Raycast(s.scene(), Vec3(0, 1, -5), Vec3(0, 0, 1), 10, hit));
    EXPECT_EQ(hit.object->name, "Crate");
}

TEST(PhysicsTrigger, HandlersMayDestroyAndDeactivateWhileEventsAreSent) {
    PhysicsScene s;
    BoxCollider* coin = s.StaticBox("Coin", Vec3(0, 1, 0), Vec3(4.0f), true);
    PhysicsProbe* coinProbe = coin->object().Add<PhysicsProbe>();
    RigidBody* a = s.DynamicBox("A", Vec3(-1, 1, 0), Vec3(0.5f));
    RigidBody* b = s.DynamicBox("B", Vec3(1, 1, 0), Vec3(0.5f));
    a->useGravity = b->useGravity = false;
    PhysicsProbe* aProbe = a->object().Add<PhysicsProbe>();
    // On the first car in, the coin destroys the other car at once and switches itself off.
    coinProbe->onEvent = [&](const char* kind, Collider&) {
        if (std::string(kind) != "enter") return;
        s.scene().DestroyNow(&b->object());
        coin->object().SetActive(false);
    };
    s.Step(3);
    EXPECT_EQ(coinProbe->overlapBegin, 1);  // B's enter died with B
    EXPECT_EQ(coinProbe->overlapStep, 0);
    EXPECT_EQ(coinProbe->overlapEnd, 0);  // the coin's own components are off
    EXPECT_EQ(aProbe->overlapBegin, 1);   // an event under way reaches both sides
    EXPECT_EQ(aProbe->overlapEnd, 1);     // then the coin left the world
    EXPECT_EQ(aProbe->overlapStep, 0);
}

TEST(PhysicsContact, LandingReportsEnterWithContactAndLiftingReportsExit) {
    PhysicsScene s;
    SceneObject* ground = s.Ground();
    PhysicsProbe* groundProbe = ground->Add<PhysicsProbe>();
    RigidBody* box = s.DynamicBox("Box", Vec3(0, 2, 0), Vec3(1.0f));
    PhysicsProbe* boxProbe = box->object().Add<PhysicsProbe>();
    s.Run(1.5f);
    ASSERT_EQ(boxProbe->contactBegin, 1);
    ASSERT_EQ(groundProbe->contactBegin, 1);
    EXPECT_GT(boxProbe->contactStep, 10);
    const Contact& c = boxProbe->lastContact;
    EXPECT_EQ(c.object, ground);
    EXPECT_EQ(c.collider, ground->Find<BoxCollider>());
    EXPECT_EQ(c.body, nullptr);
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);  // toward the box
    EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
    EXPECT_EQ(groundProbe->lastContact.body, box);
    EXPECT_NEAR(groundProbe->lastContact.normal.y, -1.0f, 1e-3f);

    box->transform().localPosition = Vec3(0, 5, 0);
    box->useGravity = false;
    box->SetVelocity(Vec3(0.0f));
    s.Step(2);
    EXPECT_EQ(boxProbe->contactEnd, 1);
    EXPECT_EQ(groundProbe->contactEnd, 1);
}

TEST(PhysicsContact, RelativeVelocityIsTheSpeedOfImpact) {
    PhysicsScene s;
    s.Ground();
    RigidBody* box = s.DynamicBox("Box", Vec3(0, 0.6f, 0), Vec3(1.0f));
    box->useGravity = false;
    box->SetVelocity(Vec3(0, -3, 0));
    PhysicsProbe* probe = box->object().Add<PhysicsProbe>();
    s.Step(10);
    ASSERT_EQ(probe->contactBegin, 1);
    // Read before the solver stops the box: the ground comes up at it at 3 m/s.
    EXPECT_NEAR(probe->firstContact.relativeVelocity.y, 3.0f, 0.01f);
}

TEST(PhysicsContact, BodiesReportEachOtherWithTheirBodies) {
    PhysicsScene s;
    RigidBody* a = s.DynamicBox("A", Vec3(-2, 1, 0), Vec3(1.0f));
    RigidBody* b = s.DynamicBox("B", Vec3(2, 1, 0), Vec3(1.0f));
    a->useGravity = b->useGravity = false;
    a->SetVelocity(Vec3(4, 0, 0));
    b->SetVelocity(Vec3(-4, 0, 0));
    PhysicsProbe* pa = a->object().Add<PhysicsProbe>();
    PhysicsProbe* pb = b->object().Add<PhysicsProbe>();
    s.Run(1.0f);
    ASSERT_EQ(pa->contactBegin, 1);
    ASSERT_EQ(pb->contactBegin, 1);
    EXPECT_EQ(pa->lastContact.body, b);
    EXPECT_EQ(pb->lastContact.body, a);
    EXPECT_LT(a->velocity().x, 1.0f);  // they pushed each other back
}

}  // namespace
}  // namespace dustrun::test
