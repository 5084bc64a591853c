// The sound-source and particle-emitter data models the skid effects drive.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/render/particle_emitter.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// The rows are one sequence on one source, so each starts from the state the row before it left;
// adding or moving a row changes what the later ones mean. Paused and stopped both count as not
// playing, but UnPause resumes a paused source alone.
TEST(VehicleEffectData, AudioSourcePlayPauseStop) {
    test::TestEngine env;
    auto scene = env.EmptyScene();
    auto* src = scene->CreateObject("Skid")->Add<AudioSource>();
    const struct {
        void (AudioSource::*op)();
        bool playing, paused;
    } steps[] = {
        {&AudioSource::UnPause, false, false},  // nothing to resume
        {&AudioSource::Pause, false, false},    // nothing to pause
        {&AudioSource::Play, true, false},
        {&AudioSource::Pause, false, true},
        {&AudioSource::UnPause, true, false},
        {&AudioSource::Pause, false, true},
        {&AudioSource::Play, true, false},  // a paused source restarts
        {&AudioSource::Stop, false, false},
        {&AudioSource::UnPause, false, false},  // a stopped source stays stopped
    };
    int i = 0;
    for (const auto& s : steps) {
        (src->*s.op)();
        EXPECT_EQ(src->isPlaying(), s.playing) << "step " << i;
        EXPECT_EQ(src->isPaused(), s.paused) << "step " << i;
        ++i;
    }
    // The two Play calls count, including the one on a paused source. The UnPause that resumed the
    // sound does not, so a resume can't be mistaken for a new start.
    EXPECT_EQ(src->playCount(), 2);
}

// The source comes from a scene file here, which also checks that its fields are read. It plays
// right after loading, with no frame run.
TEST(VehicleEffectData, AudioSourceFollowsItsObjectAndPlaysOnAwake) {
    test::TestEngine env;
    env.WriteAsset("scenes/sound.json",
                   R"({"objects": [{"id": "s", "name": "Engine", "components": [
        {"type": "AudioSource", "fields": {"clip": "engine_low_accel", "loop": true, "playOnAwake": true,
         "volume": 0.5, "pitch": 1.2, "spatialBlend": 1, "minDistance": 2, "maxDistance": 80,
         "dopplerLevel": 0.5}}]}]})");
    auto scene = env.LoadScene("scenes/sound.json");
    SceneObject* o = scene->Find("Engine");
    auto* src = o->Find<AudioSource>();
    EXPECT_EQ(src->clip, "engine_low_accel");
    EXPECT_TRUE(src->loop);
    EXPECT_FLOAT_EQ(src->maxDistance, 80);
    EXPECT_TRUE(src->isPlaying());
    // Switching the object off silences the source, and switching it on again restarts it through
    // playOnAwake, without a call to Play.
    o->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
}

TEST(VehicleEffectData, ParticleEmitterCountsBurstsWherePlacedEvenWhenStopped) {
    test::TestEngine env;
    auto scene = env.EmptyScene();
    SceneObject* o = scene->CreateObject("Smoke");
    auto* smoke = o->Add<ParticleEmitter>();
    EXPECT_TRUE(smoke->isPlaying());  // plays on awake by default
    // The emitter is stopped first to show that Emit works by itself: bursts asked for by code are
    // counted even when the emitter is not playing.
    smoke->Stop();
    EXPECT_FALSE(smoke->isPlaying());
    o->transform().SetPosition(Vec3(1, 2, 3));
    smoke->Emit(1);
    o->transform().SetPosition(Vec3(4, 5, 6));
    smoke->Emit(3);
    // Zero and negative amounts add nothing, so the total is 1 + 3 = 4; subtracting the -2 would
    // give 2.
    smoke->Emit(0);
    smoke->Emit(-2);
    EXPECT_EQ(smoke->emittedCount(), 4);
    EXPECT_EQ(smoke->lastEmitPosition(), Vec3(4, 5, 6));
    smoke->Play();
    EXPECT_TRUE(smoke->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(smoke->isPlaying());
}

}  // namespace
}  // namespace dustrun
