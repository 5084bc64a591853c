// Sun shadows in a real window, on a small scene: a thin wall in the sun with a ledge on its lit
// face and a car's tail turned to the sun, and the wall's shaded side. With DUSTRUN_LOOK_DIR
// set, the screenshots are kept there for looking at by eye.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/desktop_runner.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace dustrun {
namespace {

using test::Pixel;
using test::Png;

struct ShadowWall {
    test::TempDir folder;
    std::unique_ptr<Engine> engine;

    ShadowWall() {
        EngineConfig config;
        config.assets = std::filesystem::path(DUSTRUN_TEST_DATA) / "shadow_wall";
        config.saveFolder = folder.path() / "save";
        config.headless = false;
        engine = std::make_unique<Engine>(config);
        engine->scenes().LoadNow(0);
    }

    // A 640 x 360 screenshot from `camera` at quality `level`.
    Png Shoot(const std::string& camera, int level) {
        Scene& scene = *engine->scenes().current();
        scene.Find("Sun camera")->SetActive(camera == "Sun camera");
        scene.Find("Shade camera")->SetActive(camera == "Shade camera");
        DesktopOptions options;
        options.width = 640;
        options.height = 360;
        options.frames = 3;
        options.quality = level;
        std::string name = camera.substr(0, camera.find(' ')) + "_" + std::to_string(level);
        const char* look = std::getenv("DUSTRUN_LOOK_DIR");
        options.screenshotPath =
            look ? (std::filesystem::path(look) / ("shadow_" + name + ".png")).string()
                 : (folder.path() / (name + ".png")).string();
        EXPECT_EQ(RunDesktop(*engine, options), 0);
        return Png(options.screenshotPath);
    }
};

float Luma(Pixel p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }

struct Region {
    int x0, y0, x1, y1;
};

// Mean brightness inside `r`.
float Mean(const Png& shot, Region r) {
    double sum = 0.0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) sum += Luma(shot.At(x, y));
    return static_cast<float>(sum / ((r.x1 - r.x0) * (r.y1 - r.y0)));
}

// How much brightness jumps between neighbouring pixels inside `r`, on average: shading that
// turns smoothly stays near 0, a dotted pattern does not.
float Roughness(const Png& shot, Region r) {
    double sum = 0.0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            float l = Luma(shot.At(x, y));
            sum += std::fabs(l - Luma(shot.At(x + 1, y))) + std::fabs(l - Luma(shot.At(x, y + 1)));
        }
    return static_cast<float>(sum / ((r.x1 - r.x0) * (r.y1 - r.y0)));
}

// At every quality level: the wall and the car's tail, lit straight on, are even (no dotted
// self-shadowing), and a ledge standing 25 cm off the wall shadows the wall right below it.
TEST(ShadowWindow, LitFacesAreEvenAndTheLedgeShadowsTheWall) {
    SKIP_WITHOUT_DISPLAY();
    ShadowWall scene;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("quality " + std::to_string(level));
        Png shot = scene.Shoot("Sun camera", level);
        ASSERT_TRUE(shot.loaded());
        float wall = Mean(shot, {290, 115, 365, 220});
        float ledge = Mean(shot, {215, 141, 260, 146});
        float wallRough = Roughness(shot, {290, 115, 365, 220});
        float tailRough = Roughness(shot, {455, 250, 565, 300});
        EXPECT_LT(wallRough, 1.0f) << "the lit wall is dotted";
        EXPECT_LT(tailRough, 1.0f) << "the car's lit tail is dotted";
        EXPECT_LT(ledge, wall - 40.0f) << "no shadow under the ledge";
    }
}

// The shadow of a 12 cm wall on the ground begins at its foot (the strip just behind it is as
// dark as the middle of the shadow, not a lit seam) and fades out at its far edge.
TEST(ShadowWindow, TheShadowStartsAtTheWallsFootAndEndsSoftly) {
    SKIP_WITHOUT_DISPLAY();
    ShadowWall scene;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("quality " + std::to_string(level));
        Png shot = scene.Shoot("Shade camera", level);
        ASSERT_TRUE(shot.loaded());
        float foot = Mean(shot, {150, 170, 500, 175});
        float middle = Mean(shot, {150, 200, 500, 240});
        float sunny = Mean(shot, {150, 300, 500, 340});
        EXPECT_LT(middle, sunny - 40.0f);
        EXPECT_NEAR(foot, middle, 6.0f) << "a lit seam between the wall and its shadow";
        // The far edge of the shadow fades over a few pixels in every column instead of
        // stepping from dark to lit (a hard, jagged edge).
        int blended = shot.Count(150, 240, 500, 300, [&](Pixel p) {
            return Luma(p) > middle + 15.0f && Luma(p) < sunny - 15.0f;
        });
        EXPECT_GE(blended, 350 * 5) << "a hard shadow edge";
    }
}

// Car glass with no reflection probe near still mirrors the sky over its dark tint, at every
// level: a blue-grey pane, not an opaque black one.
TEST(ShadowWindow, CarGlassMirrorsTheSkyWithoutAProbe) {
    SKIP_WITHOUT_DISPLAY();
    ShadowWall scene;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("quality " + std::to_string(level));
        Png shot = scene.Shoot("Sun camera", level);
        ASSERT_TRUE(shot.loaded());
        const Region window{455, 200, 550, 222};
        float glass = Mean(shot, window);
        int bluish = shot.Count(window.x0, window.y0, window.x1, window.y1,
                                [](Pixel p) { return p.b > p.r + 8; });
        EXPECT_GT(glass, 70.0f) << "the glass mirrors nothing";
        EXPECT_LT(glass, 150.0f) << "the glass shows no tint";
        EXPECT_GT(bluish, (window.x1 - window.x0) * (window.y1 - window.y0) * 9 / 10);
    }
}

}  // namespace
}  // namespace dustrun
