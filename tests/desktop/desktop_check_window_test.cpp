// Opens a real window. `make test` runs it under a virtual display; by hand:
//   scripts/with-display.sh build/dustrun_window_tests --gtest_filter='DesktopWindow*'
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "desktop/desktop_runner.h"
#include "desktop/gl_window.h"
#include "desktop/scene_renderer.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/json_scene.h"
#include "platform/ui/ui_json.h"
#include "platform/ui/ui_probe.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace dustrun {
namespace {

using test::Pixel;
using test::Png;

void ExpectNear(Pixel p, Vec3 color, const char* what) {
    EXPECT_NEAR(p.r, color.x * 255, 3) << what;
    EXPECT_NEAR(p.g, color.y * 255, 3) << what;
    EXPECT_NEAR(p.b, color.z * 255, 3) << what;
}

// The check scene alone in a temporary assets folder, loaded into a windowed engine, and the
// small window the tests draw it in.
struct CheckScene {
    test::TempDir folder;
    std::unique_ptr<Engine> engine;

    CheckScene() {
        std::filesystem::create_directories(folder.path() / "assets/scenes");
        std::filesystem::copy_file(
            std::filesystem::path(DUSTRUN_DEFAULT_ASSETS) / "scenes/desktop_check.json",
            folder.path() / "assets/scenes/desktop_check.json");
        std::ofstream(folder.path() / "assets/build.json")
            << R"({"scenes": {"0": "scenes/desktop_check.json"}})";
        EngineConfig config;
        config.assets = folder.path() / "assets";
        config.saveFolder = folder.path() / "save";
        config.headless = false;
        engine = std::make_unique<Engine>(config);
        engine->scenes().LoadNow(0);
    }

    static DesktopOptions Window(int frames, std::string screenshot) {
        DesktopOptions options;
        options.width = 640;
        options.height = 360;
        options.frames = frames;
        options.screenshotPath = std::move(screenshot);
        return options;
    }
};

TEST(DesktopWindow, DrawsTheCheckSceneIntoAScreenshot) {
    SKIP_WITHOUT_DISPLAY();
    CheckScene check;
    Engine& engine = *check.engine;
    const DesktopOptions options =
        CheckScene::Window(3, (check.folder.path() / "shot.png").string());
    ASSERT_EQ(RunDesktop(engine, options), 0);
    EXPECT_EQ(engine.time().frameCount, 3);

    Png shot(options.screenshotPath);
    ASSERT_TRUE(shot.loaded());
    ASSERT_EQ(shot.width(), 640);
    ASSERT_EQ(shot.height(), 360);
    // Half the reference size: the canvas scale is 0.5.
    ExpectNear(shot.At(320, 4), {0.72f, 0.78f, 0.85f}, "sky at the top");
    ExpectNear(shot.At(525, 322), {0.15f, 0.55f, 0.25f}, "the start button, away from its caption");
    Pixel ground = shot.At(20, 250);
    EXPECT_GT(ground.r, ground.b + 30) << "sand, lit, in front of the fog";
    Pixel box = shot.At(215, 200);
    EXPECT_GT(box.r, box.g + 60) << "the red box";
    // Text: white glyphs on the dark title panel, yellow money at the top right, the white
    // caption on the green button; each covers a good share of its rect but not all of it.
    auto white = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    auto yellow = [](Pixel p) { return p.r > 200 && p.g > 160 && p.b < 120; };
    int title = shot.Count(12, 12, 218, 40, white);
    EXPECT_GT(title, 150) << "the title's letters";
    EXPECT_LT(title, 206 * 28 / 2) << "letters, not a white block";
    EXPECT_GT(shot.Count(480, 10, 630, 30, yellow), 60) << "the money label";
    EXPECT_GT(shot.Count(520, 312, 620, 343, white), 30) << "the start button's caption";
    // The hidden and inactive objects are magenta: none of it may show.
    auto magenta = [](Pixel p) { return p.r > 200 && p.g < 80 && p.b > 200; };
    EXPECT_EQ(shot.Count(0, 0, 640, 360, magenta), 0) << "hidden things drawn";
}

// Pushes window events from inside the frame loop, so they arrive on known frames: a mouse click
// on frames 2 and 3, then a finger that goes down and stays on frame 4.
class EventPusher : public Component {
  public:
    void Update() override {
        ++frame_;
        if (frame_ == 2) Push(Mouse(SDL_MOUSEBUTTONDOWN, 320, 90));
        if (frame_ == 3) Push(Mouse(SDL_MOUSEBUTTONUP, 320, 90));
        if (frame_ == 4) {
            SDL_Event e{};
            e.type = SDL_FINGERDOWN;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 5;
            e.tfinger.x = 0.5f;
            e.tfinger.y = 0.75f;
            Push(e);
        }
    }
    static void Register() {
        if (!TypeRegistry::Global().Find("EventPusher"))
            TypeRegistry::Global().AddComponentType<EventPusher>("EventPusher");
    }

  private:
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    int frame_ = 0;
};

TEST(DesktopWindow, MouseAndTouchReachTheButtons) {
    SKIP_WITHOUT_DISPLAY();
    EventPusher::Register();
    using namespace test;
    auto noting = [](const std::string& name) {
        return ButtonOf(true, {{"onClick", {Note(name + " click")}},
                               {"onPress", {Note(name + " press")}},
                               {"onRelease", {Note(name + " release")}}});
    };
    JsonScene s(Json::array(
        {ProbeNode(),
         {{"name", "Pusher"}, {"components", Json::array({{{"type", "EventPusher"}}})}},
         CanvasNode("Canvas",
                    {UiNode("Top", {RectOf("top", 0, 0, 400, 360), noting("top")}),
                     UiNode("Bottom", {RectOf("bottom", 0, 0, 400, 360), noting("bottom")})})}));
    DesktopOptions options;
    options.width = 640;
    options.height = 360;
    options.frames = 8;
    ASSERT_EQ(RunDesktop(s.engine(), options), 0);
    EXPECT_EQ(s.Get<UiProbe>("Probe").calls,
              (std::vector<std::string>{"top press", "top release", "top click", "bottom press"}));
    EXPECT_TRUE(s.Get<Button>("Canvas/Bottom").pressed()) << "the finger never lifted";
}

TEST(DesktopWindow, TheShadersBuildForBothDialects) {
    SKIP_WITHOUT_DISPLAY();
    GlWindow window;
    std::string error;
    ASSERT_TRUE(window.Open(64, 64, false, error)) << error;
    SceneRenderer core;
    EXPECT_TRUE(core.Init(GlslDialect::Core330, error)) << error;
    EXPECT_TRUE(core.BuildEveryProgram(error)) << error;
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "no GLSL ES 300 on this driver";
    SceneRenderer es;
    EXPECT_TRUE(es.Init(GlslDialect::Es300, error)) << error;
    EXPECT_TRUE(es.BuildEveryProgram(error)) << error;
}

// F3 toggles the frame-time readout in the top left corner; --stats counts every frame, the
// last one too.
TEST(DesktopWindow, F3ShowsTheFrameReadoutAndStatsCountEveryFrame) {
    SKIP_WITHOUT_DISPLAY();
    auto shoot = [](int pressesOfF3, DesktopStats* stats, const std::string& png) {
        CheckScene check;
        DesktopOptions options = CheckScene::Window(4, png);
        options.stats = stats;
        int frame = 0;
        options.afterFrame = [&] {
            if (++frame <= pressesOfF3) {
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = SDLK_F3;
                SDL_PushEvent(&e);
            }
            return true;
        };
        ASSERT_EQ(RunDesktop(*check.engine, options), 0);
    };
    test::TempDir shots;
    const std::string plain = (shots.path() / "plain.png").string();
    const std::string shown = (shots.path() / "shown.png").string();
    const std::string hidden = (shots.path() / "hidden.png").string();
    DesktopStats stats;
    shoot(0, &stats, plain);
    shoot(1, nullptr, shown);
    shoot(2, nullptr, hidden);

    FrameTimeSummary s = stats.frames.Summarise();
    EXPECT_EQ(s.frames, 4);
    EXPECT_GT(s.median, 0.0);
    EXPECT_LE(s.median, s.p99);
    EXPECT_LE(s.p99, s.max);
    EXPECT_GT(stats.firstFrame, 0.0);

    Png a(plain), b(shown), c(hidden);
    ASSERT_TRUE(a.loaded() && b.loaded() && c.loaded());
    auto differing = [](const Png& x, const Png& y, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int yy = y0; yy < y1; ++yy)
            for (int xx = x0; xx < x1; ++xx) {
                Pixel p = x.At(xx, yy), q = y.At(xx, yy);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
            }
        return n;
    };
    EXPECT_GT(differing(a, b, 8, 8, 120, 40), 300) << "the readout is there after one F3";
    EXPECT_EQ(differing(a, b, 320, 200, 640, 360), 0) << "and nowhere else";
    EXPECT_EQ(differing(a, c, 0, 0, 640, 360), 0) << "a second F3 hides it";
}

// What a scene's first draws make (programs, layers, the first blit) is made before it is
// shown: before the first frame for a scene started before the window (a race), in the first
// frame for one that was not (its starts place what it begins with), and in a switch's two
// frames (the load, with the old picture left on screen, then the new scene's first step); the
// steps after them count from their end, not from the load's start.
TEST(DesktopWindow, LoadingWorkStaysOutOfTheFramesShown) {
    SKIP_WITHOUT_DISPLAY();
    struct SlowLoad : SceneObserver {
        void SceneLoading(int) override { SDL_Delay(300); }
    } slowLoad;
    for (const bool startedBefore : {true, false}) {
        SCOPED_TRACE(startedBefore ? "started before the window" : "not started");
        CheckScene check;
        Engine& engine = *check.engine;
        if (startedBefore) engine.Tick(FrameClock::kFrameSeconds);
        DesktopOptions options = CheckScene::Window(0, "");  // real time, as the player's game
        DesktopStats stats;
        options.stats = &stats;
        int frame = 0;
        options.afterFrame = [&] {
            ++frame;
            if (frame == 3) {
                engine.scenes().SetObserver(&slowLoad);
                engine.scenes().Load(0);  // at the end of the next frame
            }
            return frame < 9;
        };
        ASSERT_EQ(RunDesktop(engine, options), 0);
        engine.scenes().SetObserver(nullptr);

        const std::vector<FrameEntry>& frames = stats.log->frames();
        ASSERT_EQ(frames.size(), 9u);
        const int load = stats.log->PartIndex("load");
        ASSERT_GE(load, 0);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const bool loading = (i == 0 && !startedBefore) || i == 3 || i == 4;
            EXPECT_EQ(frames[i].loading, loading) << "frame " << i;
            EXPECT_EQ(frames[i].parts[static_cast<std::size_t>(load)] > 0.25f, i == 3)
                << "frame " << i;
            if (!loading) {
                EXPECT_EQ(frames[i].firstUses, 0) << "frame " << i << " built on first use";
            }
        }
        EXPECT_LE(frames[4].steps, 5) << "the new scene's first step caught up the load's 0.3 s";
        EXPECT_LE(frames[5].steps, 5) << "its second step caught up the warm-up";
    }
}

}  // namespace
}  // namespace dustrun
