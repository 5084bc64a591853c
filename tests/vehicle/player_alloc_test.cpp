// The player's per-step path (readout, steering, Move) and the keys' per-frame path allocate
// nothing while driving, whichever steering method is in use.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/alloc_counter.h"
#include "vehicle/desktop_drive_keys.h"
#include "vehicle/player_level.h"

namespace dustrun {
namespace {

using test::AllocScope;
using test::PlayerLevel;
using test::Profile;

TEST(PlayerAllocations, DrivingStepsAllocateNothing) {
    for (const char* method : {"Touch", "Steering", "Tilt"}) {
        SCOPED_TRACE(method);
        PlayerLevel level;
        Profile p;
        p.mode = "drift";
        p.conmode = method;
        level.Load(p);
        level.input().accelrate();
        level.input().lturn();
        level.wheel().SetAngle(-90.0f);
        level.engine().input().acceleration = Vec3(-0.4f, 0.0f, -1.0f);
        level.engine().input().SetKey("d", true);
        level.Run(1.0f);  // under way, readout past one digit
        DesktopDriveKeys& keys = *level.car()->Find<DesktopDriveKeys>();
        {
            AllocScope count;
            for (int i = 0; i < 25; ++i) {
                level.input().PhysicsStep();
                keys.Update();
            }
            EXPECT_EQ(count.count(), 0u);
        }
        level.input().notaccelrate();
        level.input().lcentr();
        level.engine().input().SetKey("d", false);
    }
}

}  // namespace
}  // namespace dustrun
