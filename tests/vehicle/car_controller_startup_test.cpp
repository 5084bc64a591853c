// Start-up: upgrades folded in once, the friction preset of level 5, centre of mass, handbrake
// and starting torque.
#include <gtest/gtest.h>

#include <limits>

#include "vehicle/car_rig.h"

namespace dustrun {
namespace {

using test::CarRig;

TEST(CarControllerStartup, FoldsTheUpgradesIntoTheBaseValuesOnce) {
    float baseTorque = 0, baseBrake = 0, baseDown = 0, baseTop = 0, baseTc = 0;
    CarRig rig([&](CarController& c) {
        baseTorque = c.m_FullTorqueOverAllWheels;
        baseBrake = c.m_BrakeTorque;
        baseDown = c.m_Downforce;
        baseTop = c.m_Topspeed;
        baseTc = c.m_TractionControl;
        c.torquemodifire = 400;
        c.brakesmodifire = 250;
        c.downforcemodifire = 30;
        c.topspeedmodifire = 15;
    });
    CarController& c = rig.car();
    EXPECT_FLOAT_EQ(c.m_FullTorqueOverAllWheels, baseTorque + 400);
    EXPECT_FLOAT_EQ(c.m_BrakeTorque, baseBrake + 250);
    EXPECT_FLOAT_EQ(c.m_Downforce, baseDown + 30);
    EXPECT_FLOAT_EQ(c.m_Topspeed, baseTop + 15);
    EXPECT_FLOAT_EQ(c.MaxSpeed(), baseTop + 15);
    // The starting torque uses the upgraded ceiling.
    EXPECT_FLOAT_EQ(c.currentTorque(), (baseTorque + 400) * (1.0f - baseTc));
    EXPECT_EQ(c.maxHandbrakeTorque(), std::numeric_limits<float>::max());

    // A modifier changed after start-up has no effect, even on the next steps.
    c.torquemodifire = 5000;
    rig.Settle(0.2f);
    EXPECT_FLOAT_EQ(c.m_FullTorqueOverAllWheels, baseTorque + 400);
}

TEST(CarControllerStartup, SetsTheCentreOfMassOfTheBody) {
    CarRig rig([](CarController& c) { c.m_CentreOfMassOffset = Vec3(0.1f, 0.25f, -0.3f); });
    Vec3 com = rig.body().centerOfMass();
    EXPECT_NEAR(com.x, 0.1f, 1e-5f);
    EXPECT_NEAR(com.y, 0.25f, 1e-5f);
    EXPECT_NEAR(com.z, -0.3f, 1e-5f);
}

TEST(CarControllerStartup, FrictionPresetDependsOnTheLevel) {
    const struct {
        int level;
        float traction;
        float forward;        // expected forward stiffness minus the template's
        float frontSideways;  // expected sideways stiffness, front; < 0: template's + traction
        float rearSideways;
        bool steerHelperIsHalf;
    } cases[] = {
        {0, 0.3f, 0.3f, -1, -1, false},
        {4, -0.4f, -0.4f, -1, -1, false},
        {5, 0.3f, 0.3f, 1.0f, 0.6f, true},
        {5, -0.4f, -0.4f, 1.0f, 0.6f, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE("level " + std::to_string(k.level) + " traction " +
                     std::to_string(k.traction));
        float forward[4], sideways[4], extremum[4], helper = 0;
        CarRig rig([&](CarController& c) {
            c.currentlevel = k.level;
            c.tractionmodifire = k.traction;
            // Distinct values per wheel so a mix-up of the wheels shows.
            for (int i = 0; i < 4; ++i) {
                c.m_Wheels[i]->forwardFriction.stiffness = 1.0f + 0.1f * static_cast<float>(i);
                c.m_Wheels[i]->sidewaysFriction.stiffness = 0.8f + 0.05f * static_cast<float>(i);
                forward[i] = c.m_Wheels[i]->forwardFriction.stiffness;
                sideways[i] = c.m_Wheels[i]->sidewaysFriction.stiffness;
                extremum[i] = c.m_Wheels[i]->sidewaysFriction.extremumSlip;
            }
            helper = c.m_SteerHelper;
        });
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(rig.wheel(i).forwardFriction.stiffness, forward[i] + k.forward) << i;
            float preset = i < 2 ? k.frontSideways : k.rearSideways;
            float expected = preset >= 0 ? preset : sideways[i] + k.traction;
            EXPECT_FLOAT_EQ(rig.wheel(i).sidewaysFriction.stiffness, expected) << i;
            // The rest of each curve is written back untouched.
            EXPECT_FLOAT_EQ(rig.wheel(i).sidewaysFriction.extremumSlip, extremum[i]);
        }
        EXPECT_FLOAT_EQ(rig.car().m_SteerHelper, k.steerHelperIsHalf ? 0.5f : helper);
    }
}

}  // namespace
}  // namespace dustrun
