// The HUD's course map in a real window: the player's dot is drawn where the player's car is,
// at the window sizes a player is likely to use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/object_path.h"
#include "desktop/desktop_runner.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/minimap.h"
#include "platform/ui/ui_layout.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace dustrun {
namespace {

using test::Pixel;
using test::Png;

// Strong blue, middling green and little red, with strict bounds: (90, 190, 240) passes, while
// white fails on both green and red.
bool PlayerBlue(Pixel p) { return p.b > 200 && p.g > 150 && p.g < 230 && p.r < 110; }

struct Size {
    int width, height;
};

// Runs one engine twice, moving the car in between, then looks in the second screenshot for the
// dot at the pixel the layout and the map's own projection give. A failed ASSERT leaves only this
// helper, not the test that called it.
void ExpectPlayersDotOnTheCar(Size size) {
    test::TempDir folder;
    // One save file per entry, named by the key; text values carry their own quotes inside the
    // string.
    const std::map<std::string, std::string> files = {{"mode", "\"freeroam\""},
                                                      {"currentcar", "0"},
                                                      {"currentlevel", "2"},
                                                      {"conmode", "\"Touch\""},
                                                      {"fps", "60"}};
    std::filesystem::create_directories(folder.path() / "save");
    // The temporary stream closes at the end of each statement, so the files are complete before
    // the engine is built on the folder.
    for (auto& [key, text] : files) std::ofstream(folder.path() / "save" / key) << text;
    EngineConfig config;
    config.assets = DUSTRUN_DEFAULT_ASSETS;
    config.saveFolder = folder.path() / "save";
    config.headless = false;
    Engine engine(config);
    engine.scenes().LoadNow(2);

    DesktopOptions options;
    options.width = size.width;
    options.height = size.height;
    options.frames = 10;
    options.screenshotPath = (folder.path() / "start.png").string();
    ASSERT_EQ(RunDesktop(engine, options), 0);
    // The scene and car found here are used again after the second run, which relies on the same
    // scene staying loaded.
    Scene& scene = *engine.scenes().current();
    SceneObject* car = scene.Find("PlayerCar");
    ASSERT_NE(car, nullptr);
    const Vec3 start = car->transform().position();
    // Across the map from the paddock: on the circuit's far (east) side.
    ASSERT_TRUE(WriteValue(scene, "PlayerCar:Transform.position", Json::array({179.5, 0.3, 67.6}))
                    .message.empty());
    options.frames = 20;
    options.screenshotPath = (folder.path() / "moved.png").string();
    ASSERT_EQ(RunDesktop(engine, options), 0);
    // Read back rather than taken from the written position, since the car can move during the
    // twenty frames.
    const Vec3 now = car->transform().position();
    // Distance over the ground, height left out. The two spots must lie far apart, or the new dot
    // could fall in the box checked at the start.
    ASSERT_GT(glm::length(Vec2(now.x - start.x, now.z - start.z)), 200.0f);

    const UiElement* map = nullptr;
    // The map pointer points into this vector, so the vector has to live as long as the pointer is
    // used.
    std::vector<UiElement> layout = LayoutUi(scene, size.width, size.height);
    for (const UiElement& e : layout)
        if (e.minimap) map = &e;
    ASSERT_NE(map, nullptr) << "no map on the free-roam HUD";
    // MapPoint takes the world's x and z and gives a fraction of the map's rectangle: with a left
    // edge of 1000 and a width of 200, a fraction of 0.25 lands on pixel 1050.
    auto pixelOf = [&](Vec3 world) {
        Vec2 p = map->minimap->MapPoint({world.x, world.z});
        return Vec2(map->rect.x + p.x * map->rect.width, map->rect.y + p.y * map->rect.height);
    };
    // Copied before the pixel checks, so the picture is kept even when they fail. An empty
    // variable counts as unset.
    if (const char* dir = std::getenv("DUSTRUN_LOOK_DIR"); dir && *dir)
        std::filesystem::copy_file(
            options.screenshotPath,
            std::filesystem::path(dir) / ("minimap_" + std::to_string(size.width) + "x" +
                                          std::to_string(size.height) + ".png"),
            std::filesystem::copy_options::overwrite_existing);
    Png shot(options.screenshotPath);
    ASSERT_TRUE(shot.loaded());
    // The layout was computed for this width; a screenshot of another size would put the dot at
    // other pixels.
    ASSERT_EQ(shot.width(), size.width);
    // Counts in a small box around the point, cut down to whole pixels: x = 612.8 becomes 612, and
    // the box runs from 609 to 616.
    auto blueAround = [&](Vec2 at) {
        int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        return shot.Count(x - 3, y - 3, x + 4, y + 4, PlayerBlue);
    };
    Vec2 dot = pixelOf(now);
    EXPECT_GE(blueAround(dot), 30) << "no player's dot at " << dot.x << ", " << dot.y;
    Vec2 before = pixelOf(start);
    // Also shows that the map has no such blue of its own at that spot, which could pass for a
    // dot.
    EXPECT_EQ(blueAround(before), 0) << "a dot is left where the car started";
    // North up, east to the right: the car went north-east.
    ASSERT_GT(now.x, start.x + 100.0f);
    // These two guard the direction checks below, which mean something only if the car really went
    // far both east and north.
    ASSERT_GT(now.z, start.z + 100.0f);
    EXPECT_GT(dot.x, before.x + 10.0f);
    // Screen y grows downwards, so going north makes it smaller.
    EXPECT_LT(dot.y, before.y - 10.0f);
    // Inside the map's own corner, clear of the window's edge.
    EXPECT_GT(map->rect.x, 0.5f * size.width);
    // Together with the line above, this puts the map in the right half: at 1280 wide it starts
    // past 640 and ends before 1280.
    EXPECT_LT(map->rect.x + map->rect.width, static_cast<float>(size.width));
}

TEST(MiniMapWindow, ThePlayersDotIsWhereTheCarIsAt1280x720) {
    SKIP_WITHOUT_DISPLAY();
    ExpectPlayersDotOnTheCar({1280, 720});
}

TEST(MiniMapWindow, ThePlayersDotIsWhereTheCarIsAt800x600) {
    SKIP_WITHOUT_DISPLAY();
    // A 4:3 window, where the one above is 16:9, so the map's placement is tried at a second shape
    // as well as a second size.
    ExpectPlayersDotOnTheCar({800, 600});
}

// With DUSTRUN_LOOK_DIR set, a screenshot of each race's HUD (its map, place, lap or clock) just
// after "Go!" at both window sizes, for looking at by eye.
TEST(MiniMapWindow, Gallery) {
    SKIP_WITHOUT_DISPLAY();
    const char* dir = std::getenv("DUSTRUN_LOOK_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "DUSTRUN_LOOK_DIR not set";
    for (const char* mode : {"race", "lap", "rally"})
        for (Size size : {Size{1280, 720}, Size{800, 600}}) {
            // Folder and engine are new for each of the six pictures, so no race carries over into
            // the next.
            test::TempDir folder;
            std::filesystem::create_directories(folder.path() / "save");
            std::ofstream(folder.path() / "save" / "mode") << '"' << mode << '"';
            std::ofstream(folder.path() / "save" / "currentlevel") << 2;
            EngineConfig config;
            config.assets = DUSTRUN_DEFAULT_ASSETS;
            config.saveFolder = folder.path() / "save";
            config.headless = false;
            Engine engine(config);
            engine.scenes().LoadNow(2);
            DesktopOptions options;
            options.width = size.width;
            options.height = size.height;
            // A short first run, so that the level is already going when its intro is cut.
            options.frames = 3;
            ASSERT_EQ(RunDesktop(engine, options), 0);
            // The intro and the countdown cut short: "Go!" on the next frame.
            Scene& scene = *engine.scenes().current();
            auto* level = scene.Find("LevelManager")->Find<levelmanagerscript>();
            level->disableanimate();
            // The timer is a moment on the scene's clock, not a duration: at 0.05 it becomes 0.25.
            level->starttimer = static_cast<float>(scene.time().Now()) + 0.2f;
            options.frames = 150;
            options.screenshotPath =
                (std::filesystem::path(dir) /
                 (std::string("hud_") + mode + "_" + std::to_string(size.width) + "x" +
                  std::to_string(size.height) + ".png"))
                    .string();
            // Nothing in the picture is checked; the test fails only if a run does. The first one
            // is saved as hud_race_1280x720.png.
            ASSERT_EQ(RunDesktop(engine, options), 0);
        }
}

}  // namespace
}  // namespace dustrun
