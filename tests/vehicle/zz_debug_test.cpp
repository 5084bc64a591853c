/*
 * Prints how a front-wheel-drive car responds to constant input: five rows over 100 steps, each
 * with the speed and the state of every wheel. It asserts nothing, so the numbers need reading.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "vehicle/car_rig.h"
namespace dustrun {
TEST(VehicleDebug, Fwd) {
    test::CarRig rig([](CarController& c) { c.m_CarDriveType = CarDriveType::FrontWheelDrive; });
    rig.Settle();
    for (int i = 0; i < 100; ++i) {
        rig.Step({0, 1, 0, 0});
        if (i % 20 == 0) {
            printf("v %.4f |", rig.ForwardSpeed());
            for (int w = 0; w < 4; ++w) { WheelHit h; rig.wheel(w).GetGroundHit(h); printf(" m%.0f b%.0f rpm %.1f fs %.2f g%d |", rig.wheel(w).motorTorque, rig.wheel(w).brakeTorque, rig.wheel(w).rpm(), h.forwardSlip, rig.wheel(w).isGrounded()); }
            printf("\n");
        }
    }
}
}
