// The ghost car in a real window: a see-through copy of the car beside the player's, the road
// showing through it. With DUSTRUN_LOOK_DIR set the screenshots are kept there for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "desktop/desktop_runner.h"
#include "ghost/ghostrace.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "support/temp_dir.h"
#include "support/window_test.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

using test::Pixel;
using test::Png;

struct RallyWindow {
    test::TempDir folder;
    std::unique_ptr<Engine> engine;
    GhostRace* ghost = nullptr;
    levelmanagerscript* level = nullptr;

    explicit RallyWindow(bool hidden) {
        const std::map<std::string, std::string> files = {
            {"mode", "\"rally\""},
            {"currentcar", "3"},
            {"currentlevel", "2"},
            {"conmode", "\"Touch\""},
            {"fog", "true"},
            {"obden", "0.08"},
            {"treedis", "130.0"},
            {"terref", "true"},
            {"dpi", "0.0"},
            {"fps", "60"},
            {"hideghosts", hidden ? "true" : "false"}};
        std::filesystem::create_directories(folder.path() / "save");
        for (auto& [key, text] : files) std::ofstream(folder.path() / "save" / key) << text;
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = folder.path() / "save";
        config.headless = false;
        engine = std::make_unique<Engine>(config);
        engine->scenes().LoadNow(2);
        Scene* scene = engine->scenes().current();
        ghost = scene->Find("LevelManager")->Find<GhostRace>();
        level = scene->Find("LevelManager")->Find<levelmanagerscript>();
    }
};

// Runs the rally's first frames with a ghost standing ahead and to the right of the car (the
// intro and countdown cut short so the chase camera shows both) and returns the screenshot.
std::string Shoot(RallyWindow& w, const std::string& name) {
    DesktopOptions options;
    options.width = 1280;
    options.height = 720;
    options.frames = 40;
    options.screenshotPath = (w.folder.path() / name).string();
    int frame = 0;
    options.afterFrame = [&] {
        if (++frame == 1) {
            SceneObject* car = w.level->carmanager->spawnedcar;
            Vec3 p;
            Quat q;
            car->transform().GetWorldPose(p, q);
            const Vec3 at = p + q * Vec3(3.4f, 0.0f, 2.5f);
            LoadedGhost g;
            g.track = GhostTrack({{0.0f, at, q, Vec3(0)}, {60.0f, at, q, Vec3(0)}}, false);
            g.carindex = 3;
            g.file = "beside";
            w.ghost->UseGhost(g);
            w.level->disableanimate();
            w.level->starttimer = static_cast<float>(w.level->Now()) + 0.05f;
        }
        return true;
    };
    EXPECT_EQ(RunDesktop(*w.engine, options), 0);
    if (const char* dir = std::getenv("DUSTRUN_LOOK_DIR"))
        std::filesystem::copy_file(options.screenshotPath, std::filesystem::path(dir) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    return options.screenshotPath;
}

TEST(GhostLook, ASeeThroughCarBesideThePlayers) {
    SKIP_WITHOUT_DISPLAY();
    RallyWindow with(false), without(true);
    Png a(Shoot(with, "ghost_beside.png")), b(Shoot(without, "ghost_hidden.png"));
    ASSERT_TRUE(with.ghost->hasghost) << with.ghost->skipped;
    EXPECT_FALSE(without.ghost->hasghost);
    ASSERT_TRUE(a.loaded() && b.loaded());
    // Where the ghost stands the frame changes, yet what is behind it still shows: most of its
    // pixels stay near the scene's instead of one flat body colour.
    int changed = 0, near = 0;
    for (int y = 300; y < 430; ++y)
        for (int x = 770; x < 950; ++x) {
            const Pixel p = a.At(x, y), q = b.At(x, y);
            const int d = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            changed += d > 24;
            near += d < 200;
        }
    EXPECT_GT(changed, 6000);
    EXPECT_GT(near, 20000);
}

}  // namespace
}  // namespace dustrun
