// The window's replay controls over a stand-in run: how many of the run's frames each shown
// frame plays at each speed, pausing, the jumps and the stop at the end.
#include "desktop/replay_view.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "support/temp_dir.h"

namespace dustrun {
namespace {

class FakeRun : public ReplaySession {
  public:
    double time = 0.0, duration = 30.0;
    int frames = 0;
    std::vector<double> seeks;
    bool refuse = false;

    double Time() const override { return time; }
    double Duration() const override { return duration; }
    double Frame(Engine&) override {
        time += 1.0 / 60.0;
        ++frames;
        return 1.0 / 60.0;
    }
    bool Seek(Engine&, double t, std::string& error) override {
        seeks.push_back(t);
        if (refuse) {
            error = "run.dustreplay: cannot be read";
            return false;
        }
        time = t;
        return true;
    }
    SceneObject* Focus(Engine&) override { return nullptr; }
    void NextCamera(Engine&) override {}
    std::string Title() const override { return "Rally, car 9"; }
};

SDL_Event Key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

struct Rig {
    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    FakeRun run;
    ReplayView view{run};
    Rig() {
        EngineConfig config;
        config.assets = dir.path();
        config.saveFolder = dir.path() / "saves";
        engine = std::make_unique<Engine>(config);
    }
    // `shown` frames of the window at 60 a second; the run's frames they played.
    int Show(int shown) {
        const int before = run.frames;
        for (int i = 0; i < shown; ++i) view.Advance(*engine, 1.0 / 60.0);
        return run.frames - before;
    }
};

TEST(ReplayView, EachSpeedPlaysItsShareOfTheRunsFrames) {
    struct Case {
        SDL_Keycode key;
        float speed;
        int frames;  // of the run in 120 shown frames
    } cases[] = {{SDLK_1, 0.25f, 30},
                 {SDLK_2, 0.5f, 60},
                 {SDLK_3, 1.0f, 120},
                 {SDLK_4, 2.0f, 240},
                 {SDLK_5, 4.0f, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Rig rig;
        rig.run.duration = 600.0;
        EXPECT_TRUE(rig.view.Handle(Key(c.key), *rig.engine));
        EXPECT_FLOAT_EQ(rig.view.speed(), c.speed);
        EXPECT_NEAR(rig.Show(120), c.frames, 1);
    }
    // A stalled window does not race ahead: at most a few frames of the run per shown frame.
    Rig rig;
    rig.view.Advance(*rig.engine, 5.0);
    EXPECT_EQ(rig.run.frames, kReplayMaxFramesPerShown);
}

TEST(ReplayView, PausesJumpsAndStopsAtTheEnd) {
    Rig rig;
    rig.view.Handle(Key(SDLK_SPACE), *rig.engine);
    EXPECT_EQ(rig.Show(60), 0);
    EXPECT_TRUE(rig.view.Strip().paused);
    rig.view.Handle(Key(SDLK_SPACE), *rig.engine);
    EXPECT_EQ(rig.Show(60), 60);

    // Left and Right move 10 s, never past either end.
    rig.run.time = 4.0;
    rig.view.Handle(Key(SDLK_LEFT), *rig.engine);
    rig.view.Handle(Key(SDLK_RIGHT), *rig.engine);
    rig.view.Handle(Key(SDLK_RIGHT), *rig.engine);
    rig.view.Handle(Key(SDLK_RIGHT), *rig.engine);
    rig.view.Handle(Key(SDLK_RIGHT), *rig.engine);
    EXPECT_EQ(rig.run.seeks, (std::vector<double>{0.0, 10.0, 20.0, 30.0, 30.0}));

    // At the end it holds the last frame, paused.
    rig.run.time = 29.9;
    rig.Show(30);
    EXPECT_LE(rig.run.time, 30.0 + 1.0 / 60.0);
    EXPECT_TRUE(rig.view.paused());

    // A jump that fails says why on the strip and the run stays where it was.
    rig.run.refuse = true;
    rig.run.time = 12.0;
    rig.view.Handle(Key(SDLK_LEFT), *rig.engine);
    EXPECT_EQ(rig.run.time, 12.0);
    EXPECT_EQ(rig.view.Strip().message, "run.dustreplay: cannot be read");
    EXPECT_FALSE(rig.view.Handle(Key(SDLK_x), *rig.engine));
}

SDL_Event Tap(float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERUP;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(ReplayView, TapsOnTheStripJumpAndPause) {
    Rig rig;  // a 1280 x 720 screen: the strip is the bottom 92 pixels
    rig.run.time = 15.0;
    EXPECT_TRUE(rig.view.Handle(Tap(0.1f, 0.97f), *rig.engine));
    EXPECT_TRUE(rig.view.Handle(Tap(0.9f, 0.97f), *rig.engine));
    EXPECT_EQ(rig.run.seeks, (std::vector<double>{5.0, 15.0}));
    EXPECT_TRUE(rig.view.Handle(Tap(0.5f, 0.97f), *rig.engine));
    EXPECT_TRUE(rig.view.paused());
    // Above the strip a tap is the scene's.
    EXPECT_FALSE(rig.view.Handle(Tap(0.5f, 0.5f), *rig.engine));
}

}  // namespace
}  // namespace dustrun
