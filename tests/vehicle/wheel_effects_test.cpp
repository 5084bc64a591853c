// Skid effects: who smokes and screeches, one screech at a time, trails laid and detached, the
// start-up warning and the shared collector.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/wheel.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/road_piece.h"
#include "vehicle/car_rig.h"

namespace dustrun {
namespace {

using test::CarRig;

constexpr float kAlwaysSkids = 0.0f;  // every |slip| >= 0
constexpr float kNeverSkids = 1e9f;

int PlayingCount(CarRig& rig) {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += rig.effects(i).PlayingAudio() ? 1 : 0;
    return n;
}

TEST(WheelEffectsSkid, SmokeAndSoundNeedThePlayersCarOnARoad) {
    // Each row crosses the two switches while the slip limit of 0 keeps every wheel skidding, so a
    // difference between rows comes from the switches alone.
    const struct {
        bool isplayer, roadeffect;
        int smokePerStep;  // one puff per skidding wheel
        bool sound, trails;
    } cases[] = {
        {true, true, 4, true, true},
        {true, false, 0, false, false},  // on terrain
        {false, true, 0, false, false},  // an AI car
        {false, false, 0, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "player " << k.isplayer << " road " << k.roadeffect);
        CarRig rig([&](CarController& c) {
            c.isplayer = k.isplayer;
            c.roadeffect = k.roadeffect;
            c.m_SlipLimit = kAlwaysSkids;
        });
        // Wheel 0's emitter is expected to gain four puffs a step, so all four wheels must feed
        // this one emitter: 5 steps give 20 in the first row. Counting from before leaves out
        // anything emitted while the rig was built.
        ParticleEmitter& smoke = *rig.effects(0).skidParticles;
        int before = smoke.emittedCount();
        for (int i = 0; i < 5; ++i) rig.Step({});
        EXPECT_EQ(smoke.emittedCount() - before, 5 * k.smokePerStep);
        // Only the first skidding wheel screeches; the others wait for it to stop.
        EXPECT_EQ(PlayingCount(rig), k.sound ? 1 : 0);
        EXPECT_EQ(rig.effects(0).PlayingAudio(), k.sound);
        EXPECT_EQ(rig.effects(0).Find<AudioSource>()->isPlaying(), k.sound);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.effects(i).skidding(), k.trails) << i;
    }
}

TEST(WheelEffectsSkid, GrippingStopsTheSoundAndEndsTrailsEvenOffRoad) {
    CarRig rig([](CarController& c) {
        c.roadeffect = true;
        c.m_SlipLimit = kAlwaysSkids;
    });
    rig.Step({});
    ASSERT_EQ(PlayingCount(rig), 1);
    // Taken while the wheel still skids, because skidTrail() returns null once the trail has
    // ended.
    SceneObject* trail = rig.effects(2).skidTrail();
    ASSERT_NE(trail, nullptr);

    rig.car().roadeffect = false;  // stopping needs no road
    // Both settings change before the same step, so the stop has to work while the road condition
    // is already false. If stopping were tied to the road as starting is, the sound and trails
    // would carry on here.
    rig.car().m_SlipLimit = kNeverSkids;
    rig.Step({});
    EXPECT_EQ(PlayingCount(rig), 0);
    EXPECT_FALSE(rig.effects(0).Find<AudioSource>()->isPlaying());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(rig.effects(i).skidding()) << i;
    EXPECT_EQ(&trail->transform().parent()->object(), WheelEffects::skidTrailsDetachedParent);

    // Skidding again, the next wheel may screech once the first has stopped.
    rig.car().roadeffect = true;
    rig.car().m_SlipLimit = kAlwaysSkids;
    // One step must be enough to start again, and the count must be exactly one: a stale playing
    // flag on the first wheel would leave it at 0, and a missing check on the others would give 4.
    rig.Step({});
    EXPECT_EQ(PlayingCount(rig), 1);
}

TEST(WheelEffectsTrail, LaysUnderTheWheelThenDetachesAndExpires) {
    CarRig rig;
    rig.Settle(0.5f);
    WheelEffects& fx = rig.effects(1);
    float radius = rig.wheel(1).radius;
    ParticleEmitter& smoke = *fx.skidParticles;

    // Called directly, so neither the slip limit nor the player and road settings of the car
    // decide whether this wheel smokes.
    fx.EmitTyreSmoke();
    EXPECT_TRUE(fx.skidding());
    SceneObject* trail = fx.skidTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->transform().parent(), &fx.transform());
    EXPECT_NEAR(glm::distance(trail->transform().localPosition, Vec3(0, -radius, 0)), 0, 1e-5f);
    // The contact point is one radius below the wheel's centre along its own up axis, the
    // world-space match of the trail's local offset (0, -radius, 0).
    Vec3 contact = fx.transform().position() - fx.transform().up() * radius;
    EXPECT_NEAR(glm::distance(smoke.lastEmitPosition(), contact), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(smoke.transform().position(), contact), 0, 1e-5f);

    fx.EmitTyreSmoke();  // still the same trail
    EXPECT_EQ(fx.skidTrail(), trail);

    // World position, kept to show that moving the trail to another parent leaves the mark where
    // it was laid on the ground.
    Vec3 where = trail->transform().position();
    fx.EndSkidTrail();
    EXPECT_FALSE(fx.skidding());
    EXPECT_EQ(fx.skidTrail(), nullptr);
    SceneObject* collector = WheelEffects::skidTrailsDetachedParent;
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(collector->name, "Skid Trails - Detached");
    EXPECT_EQ(&trail->transform().parent()->object(), collector);
    EXPECT_NEAR(glm::distance(trail->transform().position(), where), 0, 1e-4f);

    fx.EndSkidTrail();  // a second end is a no-op
    // Expiry is bracketed around ten seconds after detaching: still in the scene at 9.8 s, gone by
    // 10.2 s. After that, trail serves only as a pointer to look up and must not be dereferenced.
    rig.Settle(9.8f);
    EXPECT_TRUE(rig.scene().Contains(trail));
    rig.Settle(0.4f);
    EXPECT_FALSE(rig.scene().Contains(trail));
}

TEST(WheelEffectsStartup, WarnsWithoutAnEmitterAndStopsTheOneItHas) {
    // The log is shared by the whole process, so lines left by earlier rigs would spoil the count
    // below.
    DebugLog::Clear();
    // The callback's change must be in place before the wheels start up, or the warning would not
    // appear. Only wheel 2 loses its emitter, hence exactly one warning from four wheels.
    CarRig rig([](CarController& c) { c.m_WheelEffects[2]->skidParticles = nullptr; });
    EXPECT_TRUE(DebugLog::Contains(" no particle system found on car to generate smoke particles"));
    int warnings = 0;
    for (const auto& line : DebugLog::Lines())
        warnings += line == " no particle system found on car to generate smoke particles" ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(rig.effects(0).skidParticles->isPlaying());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(rig.effects(i).PlayingAudio());

    // Skidding without an emitter still lays a trail.
    rig.effects(2).EmitTyreSmoke();
    EXPECT_TRUE(rig.effects(2).skidding());
    EXPECT_NE(rig.effects(2).skidTrail(), nullptr);
}

TEST(WheelEffectsStartup, OneCollectorPerSceneSharedByAllWheels) {
    // Looks among the root objects only, so a collector parented to the car or a wheel would not
    // be counted.
    auto collectors = [](Scene& s) {
        int n = 0;
        for (SceneObject* r : s.roots()) n += r->name == "Skid Trails - Detached" ? 1 : 0;
        return n;
    };
    // Valid only inside the block below, since the object goes with rig a's scene.
    SceneObject* first = nullptr;
    {
        CarRig a;
        EXPECT_EQ(collectors(a.scene()), 1);
        first = WheelEffects::skidTrailsDetachedParent;
        EXPECT_TRUE(a.scene().Contains(first));
    }
    // The scene that held it is gone: the next scene's wheels make their own.
    CarRig b;
    EXPECT_EQ(collectors(b.scene()), 1);
    // The shared pointer is static and outlives the scene it pointed into. The second rig's wheels
    // must replace it, otherwise the detach below would parent a trail to a destroyed object.
    EXPECT_TRUE(b.scene().Contains(WheelEffects::skidTrailsDetachedParent));
    b.effects(0).EmitTyreSmoke();
    SceneObject* trail = b.effects(0).skidTrail();
    b.effects(0).EndSkidTrail();
    EXPECT_EQ(&trail->transform().parent()->object(), WheelEffects::skidTrailsDetachedParent);
}

}  // namespace
}  // namespace dustrun

namespace dustrun {
namespace {

TEST(WheelEffectsSmoke, HeavierWithSlideAndSpeedNoneAtFullGrip) {
    // Builds a hit with forward along z and sideways along x, so the velocity is (sideways, 0,
    // along). Sideways sliding is given through the velocity alone; the hit's own sideways slip is
    // never set.
    const auto share = [](float forwardSlip, float along, float sideways) {
        WheelHit hit;
        hit.forwardDir = Vec3(0, 0, 1);
        hit.sidewaysDir = Vec3(1, 0, 0);
        hit.forwardSlip = forwardSlip;
        return WheelEffects::SmokeShare(hit, Vec3(sideways, 0, along));
    };
    // A launch held at the traction control's slip makes no smoke at any speed.
    EXPECT_EQ(share(0.3f, 2.0f, 0.0f), 0.0f);
    EXPECT_EQ(share(0.3f, 25.0f, 0.0f), 0.0f);
    // Sideways: nothing for a small drift angle, the most for a full slide.
    EXPECT_EQ(share(0.0f, 10.0f, 1.0f), 0.0f);
    // 9 across and 10 along is a slide angle of about 42 degrees, which must reach the full share
    // of 1; the 1 across of the line above is about 6 degrees and must give exactly 0.
    EXPECT_FLOAT_EQ(share(0.0f, 10.0f, 9.0f), 1.0f);
    // A spinning or locked tyre smokes, more at speed, and less than a full slide.
    const float burnout = share(5.0f, 0.0f, 0.0f);
    // Negative slip stands for a wheel turning slower than the road passes, so its size has to
    // count, not its sign. The burnout above has positive slip with the car standing still.
    const float locked = share(-1.0f, 15.0f, 0.0f);
    EXPECT_GT(burnout, 0.2f);
    EXPECT_GT(locked, 0.2f);
    EXPECT_LT(share(2.0f, 2.0f, 0.0f), share(2.0f, 15.0f, 0.0f));
    EXPECT_LT(std::max(burnout, locked), share(0.0f, 15.0f, 9.0f));
}

TEST(WheelEffectsSmoke, ALooseRoadThrowsDustOfItsColour) {
    for (bool loose : {false, true}) {
        SCOPED_TRACE(loose ? "dirt" : "asphalt");
        test::CarRig rig([](CarController& c) {
            c.isplayer = true;
            c.roadeffect = true;
            c.m_SlipLimit = 0.0f;
        });
        // Added to the ground object before the car settles, so that the wheel's contact is with a
        // surface that already carries the road data.
        auto* road = rig.scene().Find("Ground")->Add<RoadPiece>();
        road->loose = loose;
        road->color = Vec3(0.5f, 0.4f, 0.25f);
        rig.Settle(0.5f);
        ParticleEmitter& smoke = *rig.effects(0).skidParticles;
        rig.effects(0).EmitTyreSmoke();
        // Must be an ASSERT: with no live particles the index below would be -1.
        ASSERT_GT(smoke.liveCount(), 0);
        // Settling with a slip limit of 0 can already have left puffs, so the last live entry is
        // read as the one just emitted.
        const Particle& p = smoke.particles()[smoke.liveCount() - 1];
        // The visible colour is the emitter's start colour times the particle's tint, so a tint of
        // 1 leaves the smoke as the emitter defines it.
        const Vec3 colour = smoke.startColor * p.tint;
        if (loose) {
            // The road's red exceeds its blue by 0.25; asking for 0.15 leaves room for the dust
            // being paler than the road.
            EXPECT_GT(colour.x, colour.z + 0.15f) << "brown, like the road";
            EXPECT_GT(colour.x, 0.5f) << "a little paler than the road";
        } else {
            EXPECT_EQ(p.tint, Vec3(1.0f)) << "white smoke";
        }
    }
}

}  // namespace
}  // namespace dustrun
