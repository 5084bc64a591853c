// The player's car asks for rumble by how hard it hits: the closing speed along the contact's
// normal, not a scrape along it.
#include "vehicle/pad_rumble.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

TEST(PadRumble, AKnockScalesWithTheImpactSpeedAlongTheNormal) {
    test::TestEngine env;
    auto scene = env.EmptyScene();
    auto* rumble = scene->CreateObject("Car")->Add<PadRumble>();
    InputState& in = env.engine->input();
    const struct {
        Vec3 velocity;  // m/s, the other's minus ours
        float strength;
    } cases[] = {
        {{0, 0, -6}, 0.5f},     // half of fullImpact head-on
        {{0, 0, -30}, 1.0f},    // harder is full
        {{0, 0, -0.5f}, 0.0f},  // a touch is nothing
        {{8, 0, -3}, 0.25f},    // only the part along the normal counts
    };
    for (const auto& c : cases) {
        in.rumbleStrength = 0.0f;
        Contact contact;
        contact.normal = Vec3(0, 0, 1);
        contact.relativeVelocity = c.velocity;
        rumble->OnContactBegin(contact);
        EXPECT_FLOAT_EQ(in.rumbleStrength, c.strength) << c.velocity.z;
    }
}

}  // namespace
}  // namespace dustrun
