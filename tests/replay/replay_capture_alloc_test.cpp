// Capturing a level allocates nothing per step: the lists are reserved for ten minutes and grow
// in chunks of five, so even a long run allocates a handful of times, never once a step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "replay/replay_capture.h"
#include "support/alloc_counter.h"

namespace dustrun {
namespace {

TEST(ReplayCapture, AllocatesNothingPerStep) {
    namespace fs = std::filesystem;
    const fs::path saves =
        fs::temp_directory_path() / ("dustrun-capture-alloc-test-" + std::to_string(::getpid()));
    fs::remove_all(saves);
    EngineConfig config;
    config.assets = DUSTRUN_DEFAULT_ASSETS;
    config.saveFolder = saves;
    {
        Engine engine(config);
        engine.save().SaveString("mode", "drift");
        engine.save().SaveInt("currentcar", 3);
        engine.save().SaveInt("currentlevel", 2);
        engine.scenes().LoadNow(2);
        engine.Tick(0.02f);  // the spawner makes the car
        Scene& scene = *engine.scenes().current();
        ReplayRun run;
        ReplayCapture& capture = scene.System<ReplayCapture>();
        capture.Begin(run, true);
        capture.BeforeFrame(0.02f);
        capture.Simulate(0.02f);  // finds the cars
        ASSERT_NE(capture.playerCar(), nullptr);
        {
            test::AllocScope scope;
            for (int i = 0; i < 10000; ++i) {
                capture.BeforeFrame(0.02f);
                capture.Simulate(0.02f);
            }
            EXPECT_EQ(scope.count(), 0u);
        }
        test::AllocScope scope;
        for (int i = 0; i < 60000; ++i) {  // twenty minutes more
            capture.BeforeFrame(0.02f);
            capture.Simulate(0.02f);
        }
        EXPECT_LE(scope.count(), 5u * 4u);  // a few chunks of each list
        EXPECT_EQ(run.steps.size(), 70001u);
        capture.Finish();
    }
    fs::remove_all(saves);
}

}  // namespace
}  // namespace dustrun
