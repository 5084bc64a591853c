// Rigid bodies: drag, force modes, gravity and landing, compound bodies, centre of mass,
// kinematic bodies following their transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_scene.h"
#include "platform/physics/physics.h"

namespace dustrun::test {
namespace {

// Drives rigid bodies through fixed 0.02 s steps and compares their speed and position with values
// worked out by hand. Tests write fields, transforms or velocities directly and then step, because
// the step is where the world takes up such changes and writes new poses back. Gravity is switched
// off wherever it would blur the quantity under test. Later tests cover bodies without colliders,
// which are moved apart from Bullet's step, and moved static colliders, which may take up to four
// steps to follow.
TEST(PhysicsBody, DragScalesVelocityEveryStepAndNegativeCountsAsZero) {
    // The expected speed is divided by 1 + drag * step in each of 50 steps, so 0.1 gives 1.002. By
    // the same rule 100 divides by 3 each step and leaves practically nothing, while -5 would
    // divide by 0.9 and speed the box up if it did not count as zero.
    const struct {
        float drag;
        float expected;  // m/s after 1 s from 10 m/s
    } cases[] = {
        {0.0f, 10.0f},
        {0.1f, 10.0f * std::pow(1.0f / 1.002f, 50.0f)},  // about 9.05: barely slows
        {100.0f, 0.0f},                                  // holds still
        {-5.0f, 10.0f},
    };
    for (const auto& c : cases) {
        PhysicsScene s;
        RigidBody* rb = s.DynamicBox("Box", Vec3(0, 10, 0), Vec3(1.0f));
        rb->useGravity = false;
        rb->drag = c.drag;
        rb->SetVelocity(Vec3(10, 0, 0));
        s.Run(1.0f);
        EXPECT_NEAR(rb->speed(), c.expected, 1e-3f) << "drag " << c.drag;
    }
}

TEST(PhysicsBody, ForceModesChangeVelocityByTheirOwnRule) {
    constexpr float kMass = 2.0f, kDt = PhysicsScene::kStep;
    // With 2 kg and a 0.02 s step the four results are 0.1, 0.2, 5 and 10 m/s. A mass other than 1
    // is needed, or the modes that divide by mass would look the same as those that do not.
    const struct {
        ForceMode mode;
        float expected;  // m/s after one step of 10 units along x
    } cases[] = {
        {ForceMode::Force, 10.0f / kMass * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / kMass},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const auto& c : cases) {
        PhysicsScene s;
        RigidBody* rb = s.DynamicBox("Box", Vec3(0, 10, 0), Vec3(1.0f), kMass);
        rb->useGravity = false;
        rb->AddForce(Vec3(10, 0, 0), c.mode);
        s.Step();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(PhysicsBody, MassChangedAtRunTimeTakesEffect) {
    PhysicsScene s;
    RigidBody* rb = s.DynamicBox("Box", Vec3(0, 10, 0), Vec3(1.0f), 1.0f);
    rb->useGravity = false;
    s.Step();
    // Written after the body has already been stepped with 1 kg. An impulse of 5 then gives 5 / 5
    // = 1 m/s; a stale mass would give 5 m/s.
    rb->mass = 5.0f;
    rb->AddForce(Vec3(5, 0, 0), ForceMode::Impulse);
    s.Step();
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST(PhysicsBody, FallsAndComesToRestOnTheGround) {
    PhysicsScene s;
    s.Ground();
    RigidBody* rb = s.DynamicBox("Box", Vec3(0, 5, 0), Vec3(1.0f));
    // Ten steps are 0.2 s, in which the box drops only about 0.2 m from 5 m, so it is still clear
    // of the ground.
    s.Step(10);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.01f);  // free fall
    s.Run(3.0f);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(rb->speed(), 0.01f);
}

TEST(PhysicsBody, ChildCollidersFormOneCompoundBody) {
    PhysicsScene s;
    s.Ground();
    RigidBody* rb = s.DynamicBox("Dumbbell", Vec3(0, 1, 0), Vec3(1.0f), 2.0f);
    SceneObject* child = s.Object("End", Vec3(3, 0, 0), &rb->transform());
    child->Add<BoxCollider>()->size = Vec3(1.0f);
    // Two equal cubes at x = 0 and x = 3 balance at 1.5. This is read before any step, so the
    // answer cannot depend on one having run.
    EXPECT_NEAR(glm::length(rb->centerOfMass() - Vec3(1.5f, 0, 0)), 0.0f,
                1e-5f);  // volume centroid
    EXPECT_EQ(child->Find<BoxCollider>()->attachedRigidbody(), rb);

    s.Run(3.0f);
    // Resting on both ends: level, neither end sunk.
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(child->transform().position().y, 0.5f, 0.02f);

    RaycastHit hit;
    // A hit on a compound body names the child that owns the collider, not the object that carries
    // the rigid body.
    ASSERT_TRUE(Physics::Raycast(s.scene(), Vec3(3, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.object, child);
    EXPECT_EQ(hit.collider, child->Find<BoxCollider>());
    // The cubes cover x from -0.5 to 0.5 and from 2.5 to 3.5, so a ray at 1.5 shows the compound
    // is not one box or hull around both.
    ASSERT_TRUE(Physics::Raycast(s.scene(), Vec3(1.5f, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.object->name, "Ground");  // through the gap between the two boxes
}

TEST(PhysicsBody, CentreOfMassSetAtRunTimeKeepsPoseAndVelocity) {
    PhysicsScene s;
    RigidBody* rb = s.DynamicBox("Box", Vec3(2, 10, 0), Vec3(1.0f));
    rb->useGravity = false;
    rb->SetVelocity(Vec3(0, 0, 5));
    s.Step();
    Vec3 before = rb->transform().position();
    // The transform marks the object's origin, not its centre of mass. Lowering the centre by 0.5
    // m must move the world centre alone; the origin stays put and then advances 5 * 0.02 = 0.1 m
    // in the next step.
    rb->SetCenterOfMass(Vec3(0, -0.5f, 0));
    EXPECT_NEAR(glm::length(rb->centerOfMass() - Vec3(0, -0.5f, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - (before + Vec3(0, -0.5f, 0))), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(rb->velocity() - Vec3(0, 0, 5)), 0.0f, 1e-5f);
    s.Step();
    EXPECT_NEAR(glm::length(rb->transform().position() - (before + Vec3(0, 0, 0.1f))), 0.0f, 1e-4f);
}

TEST(PhysicsBody, SettingTheTransformMovesBodies) {
    PhysicsScene s;
    RigidBody* kinematic = s.DynamicBox("Mover", Vec3(0, 1, 0), Vec3(1.0f));
    kinematic->isKinematic = true;
    RigidBody* dynamic = s.DynamicBox("Crate", Vec3(20, 1, 0), Vec3(1.0f));
    dynamic->useGravity = false;
    s.Step();
    // Both poses are written straight into the transform, with no call on the body; the next step
    // has to notice them.
    kinematic->transform().localPosition = Vec3(10, 1, 0);
    dynamic->transform().localPosition = Vec3(20, 1, 7);
    s.Step();
    RaycastHit hit;
    // The ray tests the collision shape, which could lag behind even when the transform reads
    // correctly.
    ASSERT_TRUE(Physics::Raycast(s.scene(), Vec3(10, 5, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.object->name, "Mover");
    // Checks that the step took the new pose in rather than writing the old simulated one back
    // over it.
    EXPECT_NEAR(glm::length(dynamic->transform().position() - Vec3(20, 1, 7)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(dynamic->worldCenterOfMass() - Vec3(20, 1, 7)), 0.0f, 1e-4f);
}

// A body without a solid part meets nothing, so the world moves it outside Bullet's step: it
// still spins, falls, takes forces and can be put elsewhere. Near a car it moves every step.
TEST(PhysicsBody, ABodyWithoutCollidersMovesAsIfAlone) {
    PhysicsScene s;
    s.Ground();
    // The car stands about 10 m away, which keeps these bodies out of the strided movement tested
    // below.
    s.Car(Vec3(0, 0.6f, 10));
    RigidBody* spinner = s.Object("Spinner", Vec3(0, 1, 0))->Add<RigidBody>();
    spinner->useGravity = false;
    spinner->angularDrag = 0.0f;
    RigidBody* faller = s.Object("Faller", Vec3(5, 10, 0))->Add<RigidBody>();
    // The faller already gains speed in this step, so after the 1 s run it has fallen for 51
    // steps, the 1.02 s used below.
    s.Step();
    spinner->SetAngularVelocity(Vec3(0, 2, 0));
    spinner->SetVelocity(Vec3(1, 0, 0));
    s.Run(1.0f);
    EXPECT_NEAR(glm::angle(spinner->transform().rotation()), 2.0f, 1e-3f);
    EXPECT_NEAR(spinner->transform().position().x, 1.0f, 1e-3f);
    // It passes through the ground as nothing stops it; gravity as for any body.
    EXPECT_NEAR(faller->velocity().y, -9.81f * 1.02f, 0.05f);
    // Twice gravity upwards leaves a net 9.81 m/s² up for one step, which takes about 0.2 m/s off
    // the falling speed.
    faller->AddForce(Vec3(0, 9.81f * 2.0f, 0), ForceMode::Acceleration);
    s.Step();
    EXPECT_NEAR(faller->velocity().y, -9.81f * 1.02f + 9.81f * 0.02f, 0.05f);
    // Teleport changes the pose but keeps the velocity: at 1 m/s the spinner is 0.02 m along x one
    // step later.
    spinner->Teleport(Vec3(0, 3, 0), Quat(1, 0, 0, 0));
    s.Step();
    EXPECT_NEAR(spinner->transform().position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(spinner->transform().position().x, 0.02f, 1e-3f);
}

// Far from every car an unpushed free body makes up five steps in one and lands where moving
// every step would have put it; a push or a put-back counts at once.
TEST(PhysicsBody, AFreeBodyFarFromTheCarsMovesInStridesToTheSamePlace) {
    PhysicsScene s;
    s.Car(Vec3(0, 0.6f, 0));
    RigidBody* bodies[2];
    const float x[2] = {10.0f, 500.0f};  // near the car, far from it
    for (int i = 0; i < 2; ++i) {
        bodies[i] = s.Object("Free", Vec3(x[i], 5, 0))->Add<RigidBody>();
        bodies[i]->useGravity = false;
        bodies[i]->angularDrag = 0.0f;
    }
    s.Step();
    for (RigidBody* b : bodies) {
        b->SetAngularVelocity(Vec3(0, 2, 0));
        b->SetVelocity(Vec3(0, 0, 3));
    }
    // Two steps at 3 m/s make 0.12 m for the near body, while the far one is still in the middle
    // of a five-step stride.
    s.Step(2);
    EXPECT_NEAR(bodies[0]->transform().position().z, 0.12f, 1e-4f);
    EXPECT_LT(bodies[1]->transform().position().z, 0.12f);  // not moved yet
    // This brings the count to 50 steps, a whole number of strides, so both bodies must now agree.
    s.Step(48);
    for (RigidBody* b : bodies) {
        EXPECT_NEAR(b->transform().position().z, 3.0f * 1.0f, 1e-3f) << b->transform().position().x;
        EXPECT_NEAR(glm::angle(b->transform().rotation()), 2.0f, 1e-3f);
    }
    s.Step(2);
    // The push comes two steps into a stride. Those steps must be made up without it: z reaches
    // 3.18 m after 53 steps, but the push acts for one step only, giving 50 * 0.02 = 1 m/s and a
    // rise of 0.02 m.
    bodies[1]->AddForce(Vec3(0, 50, 0), ForceMode::Acceleration);  // caught up, then pushed
    s.Step();
    EXPECT_NEAR(bodies[1]->transform().position().z, 3.0f + 3.0f * 0.06f, 1e-3f);
    EXPECT_NEAR(bodies[1]->velocity().y, 1.0f, 1e-3f);
    EXPECT_NEAR(bodies[1]->transform().position().y, 5.02f, 1e-3f);
    // Any time still owed from before must not be added to the new place, so five steps lead to
    // -20 + 0.3 = -19.7.
    bodies[1]->Teleport(Vec3(500, 5, -20), Quat(1, 0, 0, 0));
    s.Step(5);
    EXPECT_NEAR(bodies[1]->transform().position().z, -20.0f + 3.0f * 0.1f, 1e-3f);
}

TEST(PhysicsBody, AMovedStaticColliderFollowsWithinFourSteps) {
    // Many statics: each step looks at a share of them, never all; some leave the world first.
    for (int count : {10, 400, 2000}) {
        SCOPED_TRACE(count);
        PhysicsScene s;
        std::vector<SceneObject*> posts;
        for (int i = 0; i < count; ++i)
            posts.push_back(&s.StaticBox("Post",
                                         Vec3(static_cast<float>(i % 100) * 3.0f, 0.5f,
                                              100.0f + static_cast<float>(i / 100) * 3.0f),
                                         Vec3(1.0f))
                                 ->object());
        SceneObject* gate = &s.StaticBox("Gate", Vec3(0, 0.5f, 0), Vec3(1.0f))->object();
        s.Step();
        // Switching off every third post shrinks the set of statics while it is being looked
        // through in shares; the gate must not be skipped because of that.
        for (int i = 0; i < count; i += 3) posts[static_cast<std::size_t>(i)]->SetActive(false);
        gate->transform().localPosition = Vec3(0, 0.5f, -50);
        s.Step(4);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(s.scene(), Vec3(0, 5, -50), Vec3(0, -1, 0), 10, hit));
        EXPECT_EQ(hit.object, gate);
        // The old place must be empty as well, or the gate would collide in two places.
        EXPECT_FALSE(Physics::Raycast(s.scene(), Vec3(0, 5, 0), Vec3(0, -1, 0), 10, hit));
    }
}

TEST(PhysicsBody, KinematicBodyPushesDynamicOnes) {
    PhysicsScene s;
    s.Ground();
    RigidBody* pusher = s.DynamicBox("Pusher", Vec3(0, 0.5f, 0), Vec3(1.0f));
    pusher->isKinematic = true;
    RigidBody* crate = s.DynamicBox("Crate", Vec3(1.6f, 0.5f, 0), Vec3(1.0f));
    // The pusher moves 0.05 m a step and meets the crate after 0.6 m. It ends at x = 2.5 with its
    // face at 3.0, so a pushed crate has its centre near 3.5 or beyond.
    for (int i = 1; i <= 50; ++i) {
        pusher->transform().localPosition = Vec3(0.05f * static_cast<float>(i), 0.5f, 0);
        s.Step();
    }
    EXPECT_GT(crate->transform().position().x, 3.0f);
    // A kinematic body keeps the pose it was given, however the crate pushes back.
    EXPECT_NEAR(pusher->transform().position().x, 2.5f, 1e-5f);
}

}  // namespace
}  // namespace dustrun::test
