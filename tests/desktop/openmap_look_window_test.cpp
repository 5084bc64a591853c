// The open map in a real window: the frame must look like a game, not a flat test scene.
// With DUSTRUN_LOOK_DIR set, OpenMapLook.Gallery also writes a screenshot per quality level and
// post-processing profile there, for looking at by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "desktop/desktop_runner.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_world.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace dustrun {
namespace {

using test::Pixel;
using test::Png;

// The open map in free roam with car 0, the first-run graphics settings, on a fresh profile.
struct OpenMap {
    test::TempDir folder;
    std::unique_ptr<Engine> engine;

    explicit OpenMap(const std::map<std::string, std::string>& extra = {}) {
        std::map<std::string, std::string> files = {{"mode", "\"freeroam\""},
                                                    {"currentcar", "0"},
                                                    {"currentlevel", "2"},
                                                    {"conmode", "\"Touch\""},
                                                    {"steeringsens", "3.0"},
                                                    {"fog", "true"},
                                                    {"obden", "0.08"},
                                                    {"treedis", "130.0"},
                                                    {"terref", "true"},
                                                    {"dpi", "0.0"},
                                                    {"fps", "60"}};
        for (auto& [k, v] : extra) files[k] = v;
        std::filesystem::create_directories(folder.path() / "save");
        for (auto& [key, text] : files) std::ofstream(folder.path() / "save" / key) << text;
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = folder.path() / "save";
        config.headless = false;
        engine = std::make_unique<Engine>(config);
        engine->scenes().LoadNow(2);
    }

    // Runs `frames` frames of 1/60 s at 1280 x 720 and returns the screenshot's path.
    std::string Shoot(int frames, const std::string& name) {
        DesktopOptions options;
        options.width = 1280;
        options.height = 720;
        options.frames = frames;
        options.screenshotPath = (folder.path() / name).string();
        EXPECT_EQ(RunDesktop(*engine, options), 0);
        return options.screenshotPath;
    }
};

int DistinctColours(const Png& shot) {
    std::set<int> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            Pixel p = shot.At(x, y);
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    return static_cast<int>(colours.size());
}

int Difference(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Pixel Average(const Png& shot, int x0, int y0, int x1, int y1) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Pixel p = shot.At(x, y);
            r += p.r, g += p.g, b += p.b, ++n;
        }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

TEST(OpenMapLook, SkyGroundAndCarDifferAndTheFrameIsRichInColour) {
    SKIP_WITHOUT_DISPLAY();
    OpenMap map;
    Png shot(map.Shoot(90, "openmap.png"));
    ASSERT_TRUE(shot.loaded());
    ASSERT_EQ(shot.width(), 1280);
    // The chase camera looks over the car: sky along the top, ground along the bottom, the car
    // in the middle of the lower half.
    Pixel sky = Average(shot, 500, 10, 780, 40);
    Pixel ground = Average(shot, 100, 680, 300, 710);
    Pixel car = Average(shot, 600, 440, 680, 480);
    EXPECT_GT(sky.b, sky.r) << "a blue sky";
    EXPECT_GT(Difference(sky, ground), 60);
    EXPECT_GT(Difference(car, ground), 40);
    EXPECT_GT(Difference(car, sky), 60);
    // A flat-shaded test scene has a few hundred colours; textures, shading and fog give many
    // thousands (2 x 2 sampled).
    EXPECT_GT(DistinctColours(shot), 5000);
}

TEST(OpenMapLook, Gallery) {
    SKIP_WITHOUT_DISPLAY();
    const char* dir = std::getenv("DUSTRUN_LOOK_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "DUSTRUN_LOOK_DIR not set";
    OpenMap map;
    map.Shoot(60, "warmup.png");
    auto& quality = map.engine->graphics().quality;
    for (int level = 0; level < quality.count(); ++level) {
        quality.SetQualityLevel(level);
        std::filesystem::copy_file(
            map.Shoot(2, "q.png"),
            std::filesystem::path(dir) / ("quality_" + std::to_string(level) + ".png"),
            std::filesystem::copy_options::overwrite_existing);
    }
    auto keep = [&](const std::string& shot, const std::string& name) {
        std::filesystem::copy_file(shot, std::filesystem::path(dir) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    };
    Scene& scene = *map.engine->scenes().current();
    auto* volume = scene.System<RenderWorld>().postProcessVolume();
    ASSERT_NE(volume, nullptr);
    for (const PostProcessProfile& p : PostProcessProfiles()) {
        volume->SetProfile(p.name);
        keep(map.Shoot(2, "p.png"), "post_" + p.name + ".png");
    }
    volume->SetProfile("None");
    // The car's effects, fired by hand: exhaust flames, dirt, tyre smoke, sparks, a splash.
    SceneObject* car = scene.Find("PlayerCar");
    ASSERT_NE(car, nullptr);
    auto emit = [&](const char* path, int n) {
        if (SceneObject* o = car->FindChild(path))
            if (auto* e = o->Find<ParticleEmitter>()) e->Emit(n);
    };
    for (int frame = 0; frame < 6; ++frame) {
        emit("Flame1", 3);
        emit("Flame2", 3);
        emit("Ground/DirtThrow", 25);
        emit("TyreSmoke", 12);
        emit("SparkVolume/Sparks", 15);
        map.Shoot(1, "e.png");
    }
    keep(map.Shoot(1, "e.png"), "effects.png");
    if (SceneObject* splash = scene.Find("Water/Splash")) {
        splash->transform().SetPosition(car->transform().position() + Vec3(2.5f, 0.2f, 1.0f));
        splash->SetActive(true);
        keep(map.Shoot(30, "s.png"), "splash.png");
    }
}

}  // namespace
}  // namespace dustrun
