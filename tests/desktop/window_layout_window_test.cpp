// The window as a player handles it: resized, fullscreen, minimised, left for another program.
// Runs on a virtual display of 1920 x 1080 (its own CTest entry); by hand:
//   DUSTRUN_XVFB_SCREEN=1920x1080x24 scripts/with-display.sh
//     build/dustrun_window_tests --gtest_filter='WindowLayout*'
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "desktop/desktop_runner.h"
#include "desktop/window_settings.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace dustrun {
namespace {

// The shipped game on a fresh profile, started at scene `index` with the given save files.
struct Game {
    test::TempDir folder;
    std::unique_ptr<Engine> engine;

    explicit Game(int index, const std::map<std::string, std::string>& files = {}) {
        std::filesystem::create_directories(folder.path() / "save");
        for (auto& [key, text] : files) std::ofstream(folder.path() / "save" / key) << text;
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = folder.path() / "save";
        config.headless = false;
        engine = std::make_unique<Engine>(config);
        engine->scenes().LoadNow(index);
    }
};

void Push(SDL_Event e) { SDL_PushEvent(&e); }
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event WindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    return e;
}
SDL_Event Mouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    return e;
}

// Every usable button of the current layout lies inside the window, and a press at its middle
// reaches it (nothing covers it). Returns how many it checked.
int ExpectButtonsReachable(Scene& scene, int w, int h) {
    std::vector<UiElement> layout = LayoutUi(scene, w, h);
    int checked = 0;
    for (const UiElement& e : layout) {
        if (!e.button || !e.ownControl || !e.button->interactable) continue;
        const ScreenRect& r = e.rect;
        const std::string name = e.object->name;
        EXPECT_GE(r.x, 0.0f) << name << " at " << w << "x" << h;
        EXPECT_GE(r.y, 0.0f) << name << " at " << w << "x" << h;
        EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.5f) << name << " at " << w << "x" << h;
        EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f) << name << " at " << w << "x" << h;
        Vec2 middle(r.x + r.width / 2, r.y + r.height / 2);
        UiHit hit = ControlAt(layout, middle);
        EXPECT_EQ(UiElementAt(layout, middle), e.button.get())
            << name << " covered by " << (hit.element ? hit.element->object->name : "nothing")
            << " at " << w << "x" << h;
        ++checked;
    }
    return checked;
}

// The menu at 800 x 600, then resized to 1280 x 720 and 1920 x 1080, then fullscreen and back:
// the engine and the layout follow each size on the next frame, every button stays on screen
// and takes a press, and a real click at the largest size opens the settings.
TEST(WindowLayout, MenuButtonsStayOnScreenAndClickableAtEverySize) {
    SKIP_WITHOUT_DISPLAY();
    Game game(0);
    Engine& engine = *game.engine;
    const std::pair<int, int> sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}};
    DesktopOptions options;
    options.width = 800;
    options.height = 600;
    options.frames = 40;
    int frame = 0;
    std::vector<std::pair<int, int>> seen;  // engine size where each stage was checked
    SceneObject* settings = nullptr;
    options.afterFrame = [&] {
        ++frame;
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        Scene& scene = *engine.scenes().current();
        // A fresh profile's first question is a pop-up over everything: answered.
        if (frame == 1) scene.Find("Canvas/FirstTime")->SetActive(false);
        // Stage k: resize on frame 5k+1, check on 5k+4 (events take a frame or two to arrive).
        if (frame % 5 == 1 && frame / 5 < 3) {
            auto [w, h] = sizes[frame / 5];
            SDL_SetWindowSize(window, w, h);
        }
        if (frame % 5 == 4 && frame / 5 < 3) {
            seen.emplace_back(engine.screenWidth, engine.screenHeight);
            EXPECT_GT(ExpectButtonsReachable(scene, engine.screenWidth, engine.screenHeight), 3);
        }
        if (frame == 16) {
            settings = scene.Find("Canvas/Settings");
            SceneObject* gear = scene.Find("Canvas/SettingsButton");
            std::vector<UiElement> layout =
                LayoutUi(scene, engine.screenWidth, engine.screenHeight);
            for (const UiElement& e : layout)
                if (e.object.get() == gear) {
                    Push(Mouse(SDL_MOUSEBUTTONDOWN, e.rect.x + e.rect.width / 2,
                               e.rect.y + e.rect.height / 2));
                    Push(Mouse(SDL_MOUSEBUTTONUP, e.rect.x + e.rect.width / 2,
                               e.rect.y + e.rect.height / 2));
                }
        }
        if (frame == 20) {
            EXPECT_TRUE(settings && settings->activeInScene()) << "the click opened the settings";
            if (settings) settings->SetActive(false);
            Push(Key(SDLK_F11));
        }
        if (frame == 26) {
            EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
            SDL_DisplayMode mode;
            SDL_GetDesktopDisplayMode(0, &mode);
            EXPECT_EQ(engine.screenWidth, mode.w) << "fullscreen at the display's size";
            EXPECT_EQ(engine.screenHeight, mode.h);
            ExpectButtonsReachable(scene, engine.screenWidth, engine.screenHeight);
            Push(Key(SDLK_RETURN, KMOD_LALT));
        }
        if (frame == 32) {
            EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
            ExpectButtonsReachable(scene, engine.screenWidth, engine.screenHeight);
        }
        return true;
    };
    ASSERT_EQ(RunDesktop(engine, options), 0);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>(std::begin(sizes), std::end(sizes))));
}

// The size and fullscreen state come back on the next run from the profile's window keys.
TEST(WindowLayout, SizeAndFullscreenAreRememberedBetweenRuns) {
    SKIP_WITHOUT_DISPLAY();
    Game game(0);
    Engine& engine = *game.engine;
    DesktopOptions options;
    options.width = 800;
    options.height = 600;
    options.frames = 8;
    options.rememberWindow = true;
    int frame = 0;
    options.afterFrame = [&] {
        if (++frame == 1) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1000, 640);
        return true;
    };
    ASSERT_EQ(RunDesktop(engine, options), 0);
    SaveStore& save = engine.save();
    EXPECT_EQ(save.LoadInt(windowkey::kWidth), 1000);
    EXPECT_EQ(save.LoadInt(windowkey::kHeight), 640);
    EXPECT_FALSE(save.LoadBool(windowkey::kFullscreen));

    // Second run: opens at the saved size; F11 goes fullscreen and that is saved at once,
    // while the windowed size stays the one to come back to.
    frame = 0;
    options.afterFrame = [&] {
        ++frame;
        if (frame == 1) {
            EXPECT_EQ(engine.screenWidth, 1000);
            EXPECT_EQ(engine.screenHeight, 640);
            Push(Key(SDLK_F11));
        }
        if (frame == 3) {
            EXPECT_TRUE(save.LoadBool(windowkey::kFullscreen));
        }
        return true;
    };
    ASSERT_EQ(RunDesktop(engine, options), 0);
    EXPECT_TRUE(save.LoadBool(windowkey::kFullscreen));
    EXPECT_EQ(save.LoadInt(windowkey::kWidth), 1000);

    // Third run: fullscreen from the first frame.
    frame = 0;
    options.afterFrame = [&] {
        if (++frame == 2) {
            EXPECT_TRUE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) &
                        SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        return true;
    };
    ASSERT_EQ(RunDesktop(engine, options), 0);
}

// Free roam on the open map: losing focus pauses as the pause button does, coming back leaves
// it paused; minimised, the window draws nothing and the level pauses too.
TEST(WindowLayout, FocusLossAndMinimisingPauseTheLevel) {
    SKIP_WITHOUT_DISPLAY();
    Game game(2, {{"mode", "\"freeroam\""},
                  {"currentcar", "0"},
                  {"currentlevel", "2"},
                  {"conmode", "\"Touch\""},
                  {"fps", "60"}});
    Engine& engine = *game.engine;
    auto* level = engine.scenes().current()->Find("LevelManager")->Find<levelmanagerscript>();
    ASSERT_NE(level, nullptr);
    DesktopStats stats;
    DesktopOptions options;
    options.width = 640;
    options.height = 360;
    options.frames = 30;
    options.stats = &stats;
    int frame = 0;
    auto paused = [&] {
        return engine.time().timeScale == 0.0f && level->wincanvas->activeInScene();
    };
    options.afterFrame = [&] {
        ++frame;
        if (frame == 3) {
            EXPECT_FALSE(paused());
            Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        }
        if (frame == 5) {
            EXPECT_TRUE(engine.input().windowAway);
            EXPECT_TRUE(paused()) << "focus lost";
            Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        }
        if (frame == 8) {
            EXPECT_FALSE(engine.input().windowAway);
            EXPECT_TRUE(paused()) << "coming back does not resume";
            level->resume();
        }
        if (frame == 10) {
            EXPECT_FALSE(paused());
            Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
        }
        if (frame == 20) {
            EXPECT_TRUE(paused()) << "minimised";
            Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
        }
        return true;
    };
    ASSERT_EQ(RunDesktop(engine, options), 0);
    EXPECT_TRUE(paused());
    // Frames 11 to 20 or so ran minimised: they were not drawn, so they are not in the times.
    EXPECT_LE(stats.frames.Summarise().frames, 30 - 8);
    EXPECT_GE(stats.frames.Summarise().frames, 30 - 12);
}

}  // namespace
}  // namespace dustrun
