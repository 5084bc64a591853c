// The engine sound mix: pitch and volumes by revs and throttle, sources made and removed by the
// distance to the main camera.
#include "vehicle/car_audio.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/render/camera.h"
#include "vehicle/car_rig.h"

namespace dustrun {
namespace {

// Pitch runs in a straight line from 1 at no revs to 6 at full: 0.5 gives 1 + 0.5 x 5 = 3.5. Only
// the top is capped: 1.4 would give 8 and is held at 6, while -0.1 goes below the minimum to 0.5.
TEST(CarAudioMix, PitchFollowsTheRevsUpToItsCeiling) {
    const struct {
        float revs, pitch;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 3.5f}, {1.0f, 6.0f}, {1.4f, 6.0f}, {-0.1f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CarAudio::EnginePitch(c.revs, 1.0f, 6.0f), c.pitch) << c.revs;
}

// Each volume is a rev share times a throttle share, both bent upwards so that a half counts as 1
// - 0.5 x 0.5 = 0.75. At half revs and full throttle that is 0.75 x 1; with both at a half, all
// four channels get 0.75 x 0.75 = 0.5625.
TEST(CarAudioMix, VolumesCrossFadeByRevsAndThrottleAfterBending) {
    const struct {
        float revs, accel;
        CarAudio::Volumes v;
    } cases[] = {
        {0.5f, 1.0f, {0.75f, 0.0f, 0.75f, 0.0f}},  // half revs, full throttle
        {0.0f, 0.0f, {0.0f, 1.0f, 0.0f, 0.0f}},    // idle
        {0.9f, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},    // past the top of the fade
        {0.2f, -1.0f, {1.0f, 0.0f, 0.0f, 0.0f}},   // reversing counts as throttle
        {0.5f, 0.5f, {0.5625f, 0.5625f, 0.5625f, 0.5625f}},
    };
    for (const auto& c : cases) {
        CarAudio::Volumes v = CarAudio::FourChannelVolumes(c.revs, c.accel);
        SCOPED_TRACE(testing::Message() << "revs " << c.revs << " accel " << c.accel);
        EXPECT_NEAR(v.lowAccel, c.v.lowAccel, 1e-6f);
        EXPECT_NEAR(v.lowDecel, c.v.lowDecel, 1e-6f);
        EXPECT_NEAR(v.highAccel, c.v.highAccel, 1e-6f);
        EXPECT_NEAR(v.highDecel, c.v.highDecel, 1e-6f);
    }
}

// A car at rest with a CarAudio, and a camera of its own that outranks the car's cameras.
struct AudioCar {
    test::CarRig rig;
    CarAudio* audio = nullptr;
    SceneObject* camera = nullptr;
    AudioSource* crash = nullptr;

    explicit AudioCar(EngineAudioOptions style) {
        SceneObject& car = rig.car().object();
        audio = car.Add<CarAudio>();
        audio->engineSoundStyle = style;
        audio->lowAccelClip = std::string(clips::kEngineLowAccel);
        audio->lowDecelClip = std::string(clips::kEngineLowDecel);
        audio->highAccelClip = std::string(clips::kEngineHighAccel);
        audio->highDecelClip = std::string(clips::kEngineHighDecel);
        audio->m_CarController = &rig.car();
        // Shares the car's object with the engine sources, so a clean-up that removed every
        // AudioSource there would take this one too.
        crash = car.Add<AudioSource>();
        crash->clip = std::string(clips::kCrash);
        camera = rig.scene().CreateObject("Watcher");
        camera->Add<Camera>()->depth = 100.0f;
        // Starts out of range, so a new AudioCar has no engine sound until a test brings the
        // camera closer. The component is fully wired by now, before this call steps the scene.
        PlaceCamera(600.0f);
    }
    // The offset is taken from where the car is now, and the short settle afterwards gives the
    // component a chance to react to the new distance.
    void PlaceCamera(float metres) {
        camera->transform().SetPosition(rig.car().transform().position() + Vec3(metres, 0, 0));
        rig.Settle(0.02f);
    }
    // Live sound sources on the car's own object.
    int Sources() {
        int n = 0;
        // A source marked as destroyed stays in the list until the frame ends, so it is left out
        // of the count. The && binds tighter than the ?:, so both conditions decide between 1 and
        // 0.
        for (const auto& c : rig.car().object().components())
            n += dynamic_cast<AudioSource*>(c.get()) && !c->destroyed() ? 1 : 0;
        return n;
    }
};

TEST(CarAudioSources, ExistOnlyWithinRangeOfTheMainCamera) {
    AudioCar car(EngineAudioOptions::FourChannel);
    EXPECT_FALSE(car.audio->m_StartedSound);
    EXPECT_EQ(car.Sources(), 1);  // the crash sound only

    car.PlaceCamera(100.0f);
    ASSERT_TRUE(car.audio->m_StartedSound);
    // Four engine channels and the crash sound.
    EXPECT_EQ(car.Sources(), 5);
    const struct {
        AudioSource* s;
        std::string_view clip;
        float pitch;
    } made[] = {{car.audio->m_LowAccel, clips::kEngineLowAccel, 1.0f},
                {car.audio->m_LowDecel, clips::kEngineLowDecel, 1.0f},
                {car.audio->m_HighAccel, clips::kEngineHighAccel, 0.25f},
                {car.audio->m_HighDecel, clips::kEngineHighDecel, 0.25f}};
    // Read with no frame run since PlaceCamera, so these are the revs the current pitch and
    // volumes were worked out from.
    float revs = car.rig.car().Revs();
    for (const auto& m : made) {
        ASSERT_NE(m.s, nullptr);
        EXPECT_EQ(m.s->clip, m.clip);
        EXPECT_TRUE(m.s->loop && m.s->isPlaying());
        EXPECT_FLOAT_EQ(m.s->minDistance, 5.0f);
        EXPECT_FLOAT_EQ(m.s->maxDistance, 500.0f);
        EXPECT_FLOAT_EQ(m.s->dopplerLevel, 1.0f);
        EXPECT_FLOAT_EQ(m.s->spatialBlend, 1.0f);
        // The high clips play at a quarter of the engine pitch, the low ones at the full value.
        EXPECT_NEAR(m.s->pitch, CarAudio::EnginePitch(revs, 1, 6) * m.pitch, 1e-5f);
        // A source may start at any point of its clip, so only the range is checked.
        EXPECT_GE(m.s->time(), 0.0f);
        EXPECT_LT(m.s->time(), m.s->clipLength());
    }
    EXPECT_NEAR(car.audio->m_LowDecel->volume,
                CarAudio::FourChannelVolumes(revs, car.rig.car().AccelInput()).lowDecel, 1e-6f);

    // Just past the 500 m maximum distance. The pointers are cleared at once, but the sources
    // themselves need another step to go.
    car.PlaceCamera(501.0f);
    EXPECT_FALSE(car.audio->m_StartedSound);
    EXPECT_EQ(car.audio->m_LowAccel, nullptr);
    car.rig.Settle(0.02f);  // destroyed at the end of the frame
    EXPECT_EQ(car.Sources(), 1);
    car.crash->Play();  // what is not the engine's stays usable
    EXPECT_TRUE(car.crash->isPlaying());
}

TEST(CarAudioSources, TheSimpleStylePlaysOneHighClipAtFullVolume) {
    AudioCar car(EngineAudioOptions::Simple);
    // Set before the camera comes into range, because the source is only made then.
    car.audio->useDoppler = false;
    car.PlaceCamera(10.0f);
    // One engine source and the crash sound. The simple style uses the high acceleration channel
    // alone, with the same quarter pitch as in the four-channel mix.
    EXPECT_EQ(car.Sources(), 2);
    ASSERT_NE(car.audio->m_HighAccel, nullptr);
    EXPECT_EQ(car.audio->m_LowAccel, nullptr);
    EXPECT_FLOAT_EQ(car.audio->m_HighAccel->volume, 1.0f);
    EXPECT_FLOAT_EQ(car.audio->m_HighAccel->dopplerLevel, 0.0f);
    EXPECT_NEAR(car.audio->m_HighAccel->pitch,
                CarAudio::EnginePitch(car.rig.car().Revs(), 1, 6) * 0.25f, 1e-5f);
}

}  // namespace
}  // namespace dustrun
