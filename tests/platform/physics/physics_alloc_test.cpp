// The physics step allocates nothing once warmed up: neither through operator new nor through
// Bullet's own allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "physics_test_scene.h"
#include "platform/core/kept_heap.h"
#include "platform/physics/bullet_include.h"
#include "support/alloc_counter.h"

namespace dustrun::test {
namespace {

// Runs two driven cars over noise hills until the world has settled, then counts heap use during
// 100 more steps. AllocScope counts operator new, while g_bulletAllocations is fed by a hook that
// sits in Bullet during the measured stretch only. Both counts must be zero, and the probe's stay
// count shows that trigger events took part in the run.
std::atomic<int> g_bulletAllocations{0};
void* CountingAlloc(std::size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void PlainFree(void* p) { std::free(p); }

TEST(PhysicsAllocation, WheelAndWorldStepAllocateNothingAfterWarmUp) {
    PhysicsScene s;
    s.Hills(600.0f, 6.0f);
    s.StaticBox("Gate", Vec3(0, 3, 40), Vec3(20, 6, 2), true);
    TestCar cars[2] = {s.Car(Vec3(-3, 8, 0)), s.Car(Vec3(3, 8, 0))};
    for (TestCar& car : cars) {
        // The sensor spans 0.25 to 0.75 m below the car's centre, which rests about 0.6 m up, so
        // it dips into level ground and keeps overlapping the terrain.
        SceneObject* sensor = s.Object("Sensor", Vec3(0, -0.5f, 0), &car.root->transform());
        auto* trigger = sensor->Add<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = Vec3(2, 0.5f, 4);
        car.root->Add<PhysicsProbe>();
        car.ForEach([](Wheel& w) { w.motorTorque = 250.0f; });
        car.wheels[0]->steerAngle = car.wheels[1]->steerAngle = 5.0f;
    }
    PhysicsWorld& world = s.world();
    for (int i = 0; i < 150; ++i) world.Simulate(PhysicsScene::kStep);

    btAlignedAllocSetCustom(CountingAlloc, PlainFree);
    g_bulletAllocations = 0;
    std::size_t news;
    {
        AllocScope scope;
        for (int i = 0; i < 100; ++i) world.Simulate(PhysicsScene::kStep);
        // Read before the first EXPECT, so allocations made by the test framework stay out of the
        // count.
        news = scope.count();
    }
    btAlignedAllocSetCustom(&RoutedAllocate, &RoutedFree);  // as the game sets it
    EXPECT_EQ(news, 0u);
    EXPECT_EQ(g_bulletAllocations.load(), 0);
    EXPECT_GT(cars[0].root->Find<PhysicsProbe>()->overlapStep, 0);  // events did flow
}

}  // namespace
}  // namespace dustrun::test
