// Move and the physics step that follows it allocate nothing once the car is under way.
#include <gtest/gtest.h>

#include "support/alloc_counter.h"
#include "vehicle/car_rig.h"

namespace dustrun {
namespace {

using test::AllocCounter;
using test::CarRig;
using test::DriveInput;

struct Counts {
    std::size_t move = 0, frame = 0;
};

// Steps with the inputs, counting what Move and the frame (fixed step, wheels, physics)
// allocate, each on its own.
Counts CountSteps(CarRig& rig, const DriveInput& in, int steps) {
    Counts n;
    for (int i = 0; i < steps; ++i) {
        AllocCounter::Start();
        rig.car().Move(in.steering, in.accel, in.footbrake, in.handbrake);
        AllocCounter::Stop();
        n.move += AllocCounter::Count();
        AllocCounter::Start();
        rig.scene().RunFrame(CarRig::kStep);
        AllocCounter::Stop();
        n.frame += AllocCounter::Count();
    }
    return n;
}

TEST(VehicleAllocations, CounterSeesAnAllocation) {
    AllocCounter::Start();
    int* volatile p = new int(1);
    AllocCounter::Stop();
    delete p;
    EXPECT_EQ(AllocCounter::Count(), 1u);
}

// An AI car: its skids start no trails (a new trail is a new object, which allocates).
TEST(VehicleAllocations, DrivingAllocatesNothingAfterWarmUp) {
    const struct {
        const char* what;
        DriveInput in;
    } phases[] = {
        {"throttle and steering", {12, 1, 0, 0}},
        {"braking", {-8, 0, -1, 0}},
        {"handbrake", {25, 0.5f, 0, 1}},
        {"reversing", {5, 0, -1, 0}},
    };
    CarRig rig([](CarController& c) { c.isplayer = false; });
    rig.Settle(0.5f);
    for (const auto& p : phases) {
        SCOPED_TRACE(p.what);
        rig.Run(p.in, 0.5f);  // warm-up of this phase
        Counts n = CountSteps(rig, p.in, 100);
        EXPECT_EQ(n.move, 0u);
        EXPECT_EQ(n.frame, 0u);
    }
}

TEST(VehicleAllocations, SteadySkiddingAllocatesNothing) {
    // The player's car on a road, every wheel skidding: smoke every step, one screech, and the
    // trails already laid.
    CarRig rig([](CarController& c) {
        c.roadeffect = true;
        c.m_SlipLimit = 0.0f;
    });
    rig.Settle(0.5f);
    rig.Run({10, 1, 0, 0}, 0.5f);
    ASSERT_TRUE(rig.effects(0).skidding());
    Counts n = CountSteps(rig, {10, 1, 0, 0}, 100);
    EXPECT_EQ(n.move, 0u);
    EXPECT_EQ(n.frame, 0u);
}

}  // namespace
}  // namespace dustrun
