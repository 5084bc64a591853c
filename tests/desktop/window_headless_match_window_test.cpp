// A car set down by the lake moves the same in a window as headless: the window adds drawing,
// not physics, so a scenario checked headless holds when it is watched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "desktop/desktop_runner.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/render/terrain.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace dustrun {
namespace {

// The player's car after 20 frames of free roam, a move to `at` (its middle `lift` m over the
// ground), and 90 frames more, in a window or headless.
Vec3 SetDownAndSettle(bool window, Vec3 at, float lift) {
    test::TempDir folder;
    std::filesystem::create_directories(folder.path() / "save");
    const std::map<std::string, std::string> files = {{"mode", "\"freeroam\""},
                                                      {"currentcar", "0"},
                                                      {"currentlevel", "2"},
                                                      {"conmode", "\"Touch\""}};
    for (auto& [key, text] : files) std::ofstream(folder.path() / "save" / key) << text;
    EngineConfig config;
    config.assets = DUSTRUN_DEFAULT_ASSETS;
    config.saveFolder = folder.path() / "save";
    config.headless = !window;
    Engine engine(config);
    engine.scenes().LoadNow(2);
    Scene& scene = *engine.scenes().current();
    const auto run = [&](int frames) {
        if (!window) {
            for (int i = 0; i < frames; ++i) engine.Tick(FrameClock::kFrameSeconds);
            return;
        }
        DesktopOptions options;
        options.width = 640;
        options.height = 360;
        options.frames = frames;
        EXPECT_EQ(RunDesktop(engine, options), 0);
    };
    run(20);
    SceneObject* car = scene.Find("PlayerCar");
    const Terrain* terrain = scene.FindFirst<Terrain>();
    if (!car || !terrain) {
        ADD_FAILURE() << "no player car or no terrain";
        return Vec3(0.0f);
    }
    at.y = terrain->SampleHeight(at) + lift;
    car->transform().SetPosition(at);
    run(90);
    return car->transform().position();
}

TEST(WindowHeadlessMatch, ACarSetByTheLakeEndsWhereItDoesHeadless) {
    SKIP_WITHOUT_DISPLAY();
    // The steep north bank: the car slides, drops through the hill and is put back at its start,
    // the same steps either way.
    const Vec3 bank(-430.0f, 0.0f, 420.0f);
    const Vec3 headless = SetDownAndSettle(false, bank, 0.6f);
    const Vec3 window = SetDownAndSettle(true, bank, 0.6f);
    EXPECT_EQ(window.x, headless.x);
    EXPECT_EQ(window.y, headless.y);
    EXPECT_EQ(window.z, headless.z);
    EXPECT_LT(headless.z, 0.0f) << "back at its start, not under the bank";
}

}  // namespace
}  // namespace dustrun
