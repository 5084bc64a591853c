/*
 * Plays clips through an AudioRig, advances it by frames of a sixtieth of a second, and checks
 * what comes out: the spectrum a source reports, the peaks of the two mixed channels, or the
 * source's playback time. Tests that measure the mix switch the engine to Drive::Device and pull
 * samples with rig.Mix after at least one frame has handed the sources over. Others read time or
 * spectrum from frames alone. Two tests run a heard rig beside an unheard one and compare them,
 * one counts allocations, and the last loads a scene whose clip name is unknown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "audio_rig.h"
#include "platform/audio/spatial.h"
#include "platform/core/data_error.h"
#include "support/alloc_counter.h"

namespace dustrun {
namespace {

using test::AudioRig;
using test::SineClip;

// Neighbouring bins lie 46.875 Hz apart, so a tone of 32 * kBinHz = 1500 Hz falls exactly on bin
// 32 and its peak is not shared between two bins.
constexpr float kBinHz = 48000.0f / 1024.0f;  // width of one of 512 bins

// On a tie max_element gives the first place, so an all-zero spectrum reads as bin 0.
int PeakBin(const std::array<float, 512>& s) {
    return static_cast<int>(std::max_element(s.begin(), s.end()) - s.begin());
}

// Pitch moves the peak and volume scales it. The 1500 Hz tone at pitch 2 sounds at 3000 Hz, bin
// 64, and at pitch 0.5 at 750 Hz, bin 16. A volume of 0.4 on an amplitude of 0.5 leaves 0.2.
TEST(AudioMix, SineReadsItsAmplitudeInItsBinAndPitchScalesTheFrequency) {
    struct Case {
        float pitch, volume;
        int bin;
        float magnitude;
    } cases[] = {{1.0f, 1.0f, 32, 0.5f},
                 {2.0f, 1.0f, 64, 0.5f},
                 {0.5f, 1.0f, 16, 0.5f},
                 {1.0f, 0.4f, 32, 0.2f}};
    for (const Case& c : cases) {
        AudioRig rig;
        AudioSource* s = rig.Source(SineClip(32 * kBinHz, 0.5f));
        s->pitch = c.pitch;
        s->volume = c.volume;
        s->Play();
        std::array<float, 512> spectrum{};
        s->GetSpectrumData(spectrum, 0, SpectrumWindow::Blackman);  // starts listening
        // Ten frames are a sixth of a second, 8000 samples at 48 kHz, well over the 1024 that one
        // spectrum spans.
        rig.Frames(10);
        s->GetSpectrumData(spectrum, 0, SpectrumWindow::Blackman);
        EXPECT_EQ(PeakBin(spectrum), c.bin) << "pitch " << c.pitch;
        EXPECT_NEAR(spectrum[c.bin], c.magnitude, 0.03f) << "pitch " << c.pitch;
        EXPECT_LT(spectrum[c.bin + 8], 0.005f);  // the Blackman window keeps leakage local
    }
}

TEST(AudioMix, SpectrumOfASilentOrStoppedSourceIsZeroAndABadSizeIsRefused) {
    AudioRig rig;
    AudioSource* s = rig.Source(SineClip(32 * kBinHz, 0.5f));
    s->Play();
    std::array<float, 512> spectrum{};
    s->GetSpectrumData(spectrum, 0, SpectrumWindow::Blackman);
    rig.Frames(5);
    s->Stop();
    rig.Frames(1);
    // Filled with ones so that the zeros checked below must have been written by this call.
    spectrum.fill(1.0f);
    s->GetSpectrumData(spectrum, 0, SpectrumWindow::Blackman);
    EXPECT_EQ(*std::max_element(spectrum.begin(), spectrum.end()), 0.0f);

    // 500 is not a power of two. The call must return without writing, which the 7 still in the
    // first element shows.
    std::array<float, 500> odd;
    odd.fill(7.0f);
    s->GetSpectrumData(odd, 0, SpectrumWindow::Blackman);
    EXPECT_EQ(odd[0], 7.0f);
}

TEST(AudioMix, LoudnessFallsWithDistanceToSilenceAtMaxDistance) {
    // Listener at the origin facing +z (no camera); the source straight ahead.
    for (float d : {1.0f, 2.0f, 10.0f, 30.0f, 49.0f, 50.0f, 80.0f}) {
        AudioRig rig;
        rig.audio().SetDrive(AudioEngine::Drive::Device);
        AudioSource* s = rig.Source(SineClip(1000.0f, 0.5f), Vec3(0, 0, d));
        s->spatialBlend = 1.0f;
        s->minDistance = 2.0f;
        s->maxDistance = 50.0f;
        s->Play();
        rig.Frames(1);
        auto out = rig.Mix(2048);
        float expected = 0.5f * DistanceGain(d, 2.0f, 50.0f);
        // Straight ahead both channels carry the same level, so the peak is the clip's 0.5 times
        // the distance gain, with nothing taken off for panning.
        EXPECT_NEAR(test::Peak(out, 0, 1024), expected, 0.002f) << d;
        EXPECT_NEAR(test::Peak(out, 1, 1024), expected, 0.002f) << d;
    }
    EXPECT_FLOAT_EQ(DistanceGain(1.0f, 2.0f, 50.0f), 1.0f);
    // The gain is min/d = 0.2, less min/max = 0.04 so that it reaches zero at the maximum
    // distance, then divided by 1 - 0.04 so that it is still 1 at the minimum: about 0.167 here.
    EXPECT_NEAR(DistanceGain(10.0f, 2.0f, 50.0f), (0.2f - 0.04f) / 0.96f, 1e-6f);
    EXPECT_FLOAT_EQ(DistanceGain(50.0f, 2.0f, 50.0f), 0.0f);
}

// At 1.5 m the source is nearer than minDistance, so distance takes nothing off and only panning
// is measured. Full blend leaves the left channel empty, no blend gives both 0.5, and half blend
// halves the left alone, to 0.25.
TEST(AudioMix, ASourceOnTheRightIsHeardOnTheRightAndAFlatOneIsNot) {
    struct Case {
        float blend, left, right;
    } cases[] = {{1.0f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.5f}, {0.5f, 0.25f, 0.5f}};
    for (const Case& c : cases) {
        AudioRig rig;
        rig.audio().SetDrive(AudioEngine::Drive::Device);
        AudioSource* s = rig.Source(SineClip(1000.0f, 0.5f), Vec3(1.5f, 0, 0));
        s->spatialBlend = c.blend;
        s->minDistance = 2.0f;
        s->Play();
        rig.Frames(1);
        auto out = rig.Mix(2048);
        EXPECT_NEAR(test::Peak(out, 0, 1024), c.left, 0.002f) << c.blend;
        EXPECT_NEAR(test::Peak(out, 1, 1024), c.right, 0.002f) << c.blend;
    }
}

// Level scales the speed that enters the formula: 34.3 m/s at level 0.5 counts as 17.15, giving
// 343 / 325.85 = 1.053, and level 0 leaves the pitch alone.
TEST(AudioMix, DopplerRaisesThePitchOfAnApproachingSourceAndLowersItWhenReceding) {
    struct Case {
        float speed;  // m/s toward the listener, negative away
        float level;
        float factor;
    } cases[] = {{34.3f, 1.0f, 343.0f / (343.0f - 34.3f)},
                 {-34.3f, 1.0f, 343.0f / (343.0f + 34.3f)},
                 {34.3f, 0.5f, 343.0f / (343.0f - 17.15f)},
                 {34.3f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        AudioRig rig;
        float z = 100.0f;
        AudioSource* s = rig.Source(SineClip(1000.0f, 0.5f, 4.0f), Vec3(0, 0, z));
        s->spatialBlend = 1.0f;
        s->maxDistance = 1000.0f;
        s->dopplerLevel = c.level;
        s->Play();
        // The source is given positions, not a speed, so each step is speed / 60, the distance
        // covered in one frame. The move comes before the frame that is to see it.
        auto move = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                z -= c.speed / 60.0f;
                s->transform().SetPosition(Vec3(0, 0, z));
                rig.Frames(1);
            }
        };
        // Five moving frames pass before the measurement, so that the change from rest to full
        // speed is not part of it.
        move(5);
        float t0 = s->time();
        move(60);
        // Sixty frames are one second, so the playback time gained is itself the pitch factor. The
        // clip is 4 s long and cannot wrap in this span, which would spoil the difference.
        EXPECT_NEAR((s->time() - t0) / 1.0f, c.factor, 0.002f) << c.speed << " " << c.level;
    }
    // A moving listener counts too, and sideways motion does not.
    EXPECT_NEAR(DopplerFactor(Vec3(0, 0, 10), Vec3(0), Vec3(0), Vec3(0, 0, 34.3f), 1.0f),
                (343.0f + 34.3f) / 343.0f, 1e-5f);
    // The source lies along z and moves along x, so none of its 30 m/s is toward the listener.
    EXPECT_FLOAT_EQ(DopplerFactor(Vec3(0, 0, 10), Vec3(30, 0, 0), Vec3(0), Vec3(0), 1.0f), 1.0f);
}

// Thirty frames bring the time to 0.5 s. It must stand there through thirty paused frames and then
// reach 1.0, neither starting over nor jumping ahead by the paused half second.
TEST(AudioMix, PauseAndTheGlobalPauseKeepThePosition) {
    for (bool global : {false, true}) {
        AudioRig rig;
        AudioSource* s = rig.Source(SineClip(1000.0f, 0.5f, 4.0f));
        s->Play();
        rig.Frames(30);
        EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
        global ? rig.audio().SetPaused(true) : s->Pause();
        rig.Frames(30);
        EXPECT_NEAR(s->time(), 0.5f, 1e-3f) << global;
        EXPECT_EQ(s->isPlaying(), global);  // the global pause leaves the source's own state
        global ? rig.audio().SetPaused(false) : s->UnPause();
        rig.Frames(30);
        EXPECT_NEAR(s->time(), 1.0f, 1e-3f) << global;
    }
}

TEST(AudioMix, OneShotsEndLoopsWrapAndSetTimeSeeks) {
    AudioRig rig;
    AudioSource* once = rig.Source(SineClip(1000.0f, 0.5f, 0.1f), Vec3(0), false);
    AudioSource* looped = rig.Source(SineClip(1000.0f, 0.5f, 0.1f), Vec3(0), true);
    AudioSource* seek = rig.Source(SineClip(1000.0f, 0.5f, 4.0f));
    AudioSource* quiet = rig.Source(SineClip(1000.0f, 0.5f, 0.1f), Vec3(0), false);
    quiet->volume = 0.0f;  // not mixed, but its time runs all the same
    quiet->Play();
    once->Play();
    looped->Play();
    // Seeking before Play shows that Play starts from the time set: three frames later it reads
    // 2.0 + 0.05.
    seek->SetTime(2.0f);
    seek->Play();
    rig.Frames(3);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(quiet->time(), once->time(), 1e-6f);
    EXPECT_NEAR(seek->time(), 2.05f, 1e-3f);
    rig.Frames(6);  // 0.15 s
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    // The loop has wrapped once: 0.15 s played less the 0.1 s length.
    EXPECT_NEAR(looped->time(), 0.05f, 1e-3f);
    // Seeking a source that is already playing moves it without stopping it; six frames then add
    // 0.1 s.
    seek->SetTime(1.0f);
    rig.Frames(6);
    EXPECT_NEAR(seek->time(), 1.1f, 1e-3f);

    AudioSource* random = rig.Source(SineClip(1000.0f, 0.5f, 4.0f));
    random->randomStartTime = true;
    random->Play();
    // Read with no frame in between, so this is the drawn start itself.
    float first = random->time();
    random->Play();
    EXPECT_NE(random->time(), first);  // each Play draws again
    EXPECT_GE(random->time(), 0.0f);
    EXPECT_LT(random->time(), 4.0f);
}

// Headless, nothing is mixed that nobody hears; time and endings must not notice.
TEST(AudioMix, TheSilentSinkKeepsTheSameTimeAsAHeardMix) {
    AudioRig heard, sink;
    heard.audio().SetDrive(AudioEngine::Drive::Device);
    // Filled rig by rig, so entries i and i + 2 have the same clip and pitch, the first in the
    // heard rig and the second in the sink.
    std::vector<AudioSource*> sources;
    for (AudioRig* rig : {&heard, &sink}) {
        for (float pitch : {0.7f, 1.3f}) {
            AudioSource* s = rig->Source(SineClip(1000.0f, 0.5f, 0.5f), Vec3(0), false);
            s->pitch = pitch;
            s->Play();
            sources.push_back(s);
        }
    }
    for (int frame = 0; frame < 40; ++frame) {
        heard.Frames(1);
        // 800 samples are a sixtieth of a second at 48 kHz, so the device consumes just what one
        // sink frame advances.
        heard.Mix(800);
        heard.audio().EndFrame(heard.scene.get(), 0.0f);  // reads the report back
        sink.Frames(1);
        for (int i = 0; i < 2; ++i) {
            // Compared on each frame, so a drift between the two ways of keeping time shows where
            // it begins.
            EXPECT_DOUBLE_EQ(sources[i]->time(), sources[i + 2]->time()) << frame;
            EXPECT_EQ(sources[i]->isPlaying(), sources[i + 2]->isPlaying()) << frame;
        }
    }
    // At 1.3x the clip lasts 0.385 s, about 23 frames, while at 0.7x it needs about 43, so the run
    // covers both a source that ends and one that plays on.
    EXPECT_FALSE(sources[3]->isPlaying());  // 0.5 s at 1.3x is over after 40 frames
}

// Where nobody listens a library clip is not made: its outline keeps the same time and ending
// as the made clip does for a device, and a spectrum asked for mid-play gets the samples.
TEST(AudioMix, UnheardLibraryClipsKeepTimeUnmadeUntilASpectrumWantsThem) {
    AudioRig heard, sink;
    heard.audio().SetDrive(AudioEngine::Drive::Device);
    AudioSource* shot[2];
    AudioSource* music[2];
    AudioRig* rigs[2] = {&heard, &sink};
    for (int i = 0; i < 2; ++i) {
        shot[i] = rigs[i]->Source(std::string(clips::kBackfire), Vec3(0), false);  // 0.4 s
        music[i] = rigs[i]->Source(std::string(clips::kFreeroamMusic));
        EXPECT_NEAR(shot[i]->clipLength(), 0.4f, 1e-6f);
        EXPECT_GT(music[i]->clipLength(), 20.0f);
        shot[i]->Play();
        music[i]->Play();
    }
    std::array<float, 512> spectrum{};
    {
        test::AllocScope scope;  // making a clip would allocate
        // Thirty frames of 0.02 s make 0.6 s, which takes the 0.4 s shot past its end.
        for (int frame = 0; frame < 30; ++frame) sink.audio().EndFrame(sink.scene.get(), 0.02f);
        EXPECT_EQ(scope.count(), 0u);
    }
    for (int frame = 0; frame < 30; ++frame) {
        // The frame length is 0 because this rig's time moves with the samples mixed: 30 blocks of
        // 960 at 48 kHz make the same 0.6 s.
        heard.audio().EndFrame(heard.scene.get(), 0.0f);
        heard.Mix(960);
    }
    heard.audio().EndFrame(heard.scene.get(), 0.0f);  // reads the last report back
    EXPECT_FALSE(shot[1]->isPlaying());
    EXPECT_EQ(shot[0]->isPlaying(), shot[1]->isPlaying());
    EXPECT_NEAR(music[0]->time(), music[1]->time(), 1e-6f);
    EXPECT_NEAR(music[1]->time(), 0.6f, 1e-3f);

    // The first call only asks; the samples arrive during the three frames that follow, and the
    // second call reads them. Those frames also account for the step from 0.6 to 0.65 s below.
    music[1]->GetSpectrumData(spectrum, 0, SpectrumWindow::Blackman);
    sink.Frames(3);
    music[1]->GetSpectrumData(spectrum, 0, SpectrumWindow::Blackman);
    EXPECT_GT(*std::max_element(spectrum.begin(), spectrum.end()), 0.0f);
    EXPECT_NEAR(music[1]->time(), 0.65f, 1e-3f);  // the same voice went on
}

TEST(AudioMix, TheFrameHandOverAndTheMixAllocateNothing) {
    AudioRig rig;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 6; ++i) {
        sources.push_back(rig.Source(SineClip(1000.0f, 0.5f), Vec3(i * 3.0f, 0, 5)));
        sources.back()->spatialBlend = 1.0f;
        sources.back()->Play();
    }
    std::array<float, 512> spectrum{};
    sources[0]->GetSpectrumData(spectrum, 0, SpectrumWindow::Blackman);
    rig.Frames(3);
    sources[0]->GetSpectrumData(spectrum, 0, SpectrumWindow::Blackman);  // the first makes its plan
    // Counting begins after three frames and two spectrum calls, so what is set up once stays out
    // and only the steady state is measured.
    test::AllocScope scope;
    for (int i = 0; i < 10; ++i) {
        rig.audio().EndFrame(rig.scene.get(), 1.0f / 60.0f);
        sources[0]->GetSpectrumData(spectrum, 0, SpectrumWindow::Blackman);
    }
    EXPECT_EQ(scope.count(), 0u);
}

// The error has to lead to the faulty field: its pointer gives the path within the scene's JSON
// and its reason quotes the name as written.
TEST(AudioMix, AnUnknownClipNameFailsTheSceneLoad) {
    test::TestEngine env;
    env.WriteAsset("scenes/bad.json", R"({"objects": [{"id": "s", "name": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": "menu_musik"}}]}]})");
    try {
        env.LoadScene("scenes/bad.json");
        FAIL() << "loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(e.pointer(), "/objects/0/components/0/fields/clip");
        EXPECT_NE(e.reason().find("unknown sound clip \"menu_musik\""), std::string::npos);
    }
}

}  // namespace
}  // namespace dustrun
