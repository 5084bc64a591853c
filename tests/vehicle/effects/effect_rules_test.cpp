/*
 * Checks the rules behind the car's effects with chosen inputs and no driving. Dirt, engine pitch,
 * spark tags and self-righting are static functions, so their tests need no scene. The backfire
 * test builds a car rig but passes its own clock and revs to the effect, and the particle test
 * emits and ages particles directly. Both then judge the result from the emitter's counters.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/render/particle_emitter.h"
#include "platform/ui/json_scene.h"
#include "vehicle/car_rig.h"
#include "vehicle/effects/car_visuals.h"
#include "vehicle/effects/effectsscript.h"
#include "vehicle/effects/engineeffect.h"
#include "vehicle/effects/spark.h"

namespace dustrun {
namespace {

TEST(VehicleEffects, DirtOnTerrainByThrottleSpeedAndBrake) {
    // The brake rows use -1, the sign Move takes for a pressed foot brake. The 15, 20 and 25 mph
    // rows pin the limit that applies without throttle.
    struct Case {
        bool terrain;
        float v, b, mph;
        bool dirt;
    } cases[] = {
        {true, 0, 0, 25, true},                              // rolling fast, no throttle, no brake
        {true, 0, 0, 15, false},                             // too slow without throttle
        {true, 0, 0, 20, false},                             // 20 mph is not faster than 20
        {true, 1, 0, 0, true},                               // throttle from standstill
        {true, 1, -1, 40, false},                            // the brake held: never
        {true, 0, -1, 40, false}, {false, 1, 0, 40, false},  // a road: no dirt
    };
    for (const Case& c : cases)
        EXPECT_EQ(effectsscript::ThrowsDirt(c.terrain, c.v, c.b, c.mph), c.dirt)
            << c.terrain << " v=" << c.v << " b=" << c.b << " " << c.mph << " mph";
}

TEST(VehicleEffects, EnginePitchAndSparkTags) {
    // The expected values fit 3.5 x revs held between 0.5 and 9: 1/7 lands exactly on the lower
    // bound, and 4 would give 14 without the upper one.
    EXPECT_FLOAT_EQ(engineeffect::EnginePitch(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(engineeffect::EnginePitch(1.0f / 7.0f), 0.5f);
    EXPECT_FLOAT_EQ(engineeffect::EnginePitch(1.0f), 3.5f);
    EXPECT_FLOAT_EQ(engineeffect::EnginePitch(4.0f), 9.0f);
    for (const char* none : {"nulltag", "checkpoint", "stopdrag", "racecheck", "water"})
        EXPECT_FALSE(spark::MakesSparks(none)) << none;
    for (const char* some : {"", "terrain", "road", "aicar", "Player", "Untagged"})
        EXPECT_TRUE(spark::MakesSparks(some)) << some;
}

TEST(VehicleEffects, SelfRightingOnlyWhenLyingStill) {
    EXPECT_TRUE(SelfRighting::LyingStill(Vec3(1, 0, 0), 0.5f, 1.0f)) << "on its side";
    // The speed limit is inclusive: 1 m/s still counts as lying still, 1.5 m/s does not.
    EXPECT_TRUE(SelfRighting::LyingStill(Vec3(0, -1, 0), 1.0f, 1.0f)) << "on its roof, at 1 m/s";
    EXPECT_FALSE(SelfRighting::LyingStill(Vec3(0, -1, 0), 1.5f, 1.0f)) << "still sliding";
    EXPECT_FALSE(SelfRighting::LyingStill(Vec3(0.7f, 0.7f, 0), 0.0f, 1.0f)) << "tilted, not over";
}

TEST(VehicleEffects, FallingRevsFireABurstOfTwoToFivePopsThenPause) {
    // Both runs drop from 0.8. The fall to 0.1 is the larger one, yet it must stay silent because
    // it ends below the 0.2 floor.
    for (float low : {0.7f, 0.1f}) {
        // Stepped by hand from time 0: the effect never starts.
        test::CarRig rig;
        SceneObject& car = rig.car().object();
        engineeffect& fx = *car.Add<engineeffect>();
        ParticleEmitter& flame = *rig.scene().CreateObject("Flame")->Add<ParticleEmitter>();
        flame.playOnAwake = false;
        fx.script4car = &rig.car();
        fx.source = car.Add<AudioSource>();
        // One emitter serves as both flames, so its count is halved below to get the pops.
        fx.flame1 = fx.flame2 = &flame;
        fx.waittime = 1.0f, fx.testtime = 0.2f;  // as Start leaves them at time 0
        float t = 0.0f;
        // The clock is captured by reference, so the second call carries on from about 1.5 s,
        // where the first one ended.
        auto frames = [&](float revs, float seconds) {
            for (; seconds > 0.0f; seconds -= 1.0f / 60.0f) fx.Step(t += 1.0f / 60.0f, revs);
        };
        frames(0.8f, 1.5f);  // past the start-up wait, revs sampled at 0.8
        frames(low, 0.6f);
        int pops = flame.emittedCount() / 2;
        if (low < 0.2f) {
            EXPECT_EQ(pops, 0) << "revs below 0.2 never backfire";
            continue;
        }
        EXPECT_GE(pops, 2);
        EXPECT_LE(pops, 5);
        EXPECT_EQ(pops, fx.i) << "one burst, all its pops";
        EXPECT_FALSE(fx.firing) << "the burst ended in a quiet pause";
        // The revs fell at about t - 0.6, so a pause of at least 1 s that began after that cannot
        // end before this bound. With t near 2.1 s, that is about 2.5 s.
        EXPECT_GE(fx.waittime, t - 0.6f + 1.0f) << "quiet for 1 to 5 s";
    }
}

TEST(ParticleEmitter, ThePoolIsReusedWithoutGrowing) {
    test::JsonScene s(Json::array(
        {{{"name", "Smoke"},
          {"components",
           Json::array({{{"type", "ParticleEmitter"},
                         {"fields", {{"preset", "tyresmoke"}, {"maxParticles", 8}}}}})}}}));
    ParticleEmitter& e = s.Get<ParticleEmitter>("Smoke");
    EXPECT_GT(e.endSize, e.startSize) << "the preset's look was applied";
    e.Emit(20);
    // Of the 20 emitted, 12 take over used slots. The live count stops at 8 while the emitted
    // count still includes them all.
    EXPECT_EQ(e.liveCount(), 8) << "full pool: the oldest are reused";
    EXPECT_EQ(e.emittedCount(), 20);
    // Taken while the pool is full, so a reallocation on the later emit would show as a different
    // address.
    const Particle* pool = e.particles();
    e.Simulate(10.0f);
    EXPECT_EQ(e.liveCount(), 0) << "all lived out";
    e.Emit(3);
    EXPECT_EQ(e.particles(), pool) << "the same storage";
    EXPECT_EQ(e.liveCount(), 3);
}

}  // namespace
}  // namespace dustrun
