// The menu in a real window answering Escape, the pad's B and the focus keys as a desktop game
// does. With DUSTRUN_LOOK_DIR set, the quit question's screenshot is written there. By hand:
//   scripts/with-display.sh build/dustrun_window_tests --gtest_filter='MenuWindow*'
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "desktop/desktop_runner.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/engine/engine.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace dustrun {
namespace {

using test::Pixel;
using test::Png;

// The shipped menu on a profile that owns car 0 and has had today's reward: the race selection,
// nothing open.
struct Menu {
    test::TempDir folder;
    std::unique_ptr<Engine> engine;

    Menu() {
        std::ifstream in(std::string(DUSTRUN_TEST_DATA) +
                         "/../scenarios/profiles/first-car-owned.json");
        const Json profile = Json::parse(in);
        std::filesystem::create_directories(folder.path() / "save");
        for (auto& [key, text] : profile["files"].items())
            std::ofstream(folder.path() / "save" / key) << text.get<std::string>();
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = folder.path() / "save";
        config.headless = false;
        engine = std::make_unique<Engine>(config);
        engine->localClock().Set(*DateTime::ParseIso("2026-03-01T09:00:00+05:30"));
        engine->scenes().LoadNow(0);
    }

    bool Active(const char* path) const {
        SceneObject* o = engine->scenes().current()->Find(path);
        return o && o->activeInScene();
    }

    // Runs up to `frames` frames of 640 x 360, pushing after frame N the events of `script[N]`
    // (each a key, or a pad button when negative); returns the frames that ran.
    long Run(int frames, const std::map<int, std::vector<int>>& script, std::string shot = "") {
        DesktopOptions options;
        options.width = 640;
        options.height = 360;
        options.frames = frames;
        options.screenshotPath = std::move(shot);
        int frame = 0;
        options.afterFrame = [&] {
            if (auto it = script.find(++frame); it != script.end())
                for (int code : it->second) {
                    for (bool down : {true, false}) {
                        SDL_Event e{};
                        if (code < 0) {
                            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                            e.cbutton.button = static_cast<Uint8>(-code);
                        } else {
                            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                            e.key.keysym.sym = code;
                        }
                        SDL_PushEvent(&e);  // a tap: down and up in the same frame still counts
                    }
                }
            return true;
        };
        const long before = engine->time().frameCount;
        EXPECT_EQ(RunDesktop(*engine, options), 0);
        return engine->time().frameCount - before;
    }
};

TEST(MenuWindow, EscapeAtTheTopAsksToQuitWithTheFocusOnNo) {
    SKIP_WITHOUT_DISPLAY();
    Menu menu;
    ASSERT_TRUE(menu.Active("Canvas/RaceSelect"));
    const std::string shot = (menu.folder.path() / "quit.png").string();
    EXPECT_EQ(menu.Run(8, {{2, {SDLK_ESCAPE}}}, shot), 8) << "the window stays open";
    EXPECT_TRUE(menu.Active("Canvas/QuitQuestion"));

    Png png(shot);
    ASSERT_TRUE(png.loaded());
    if (const char* look = std::getenv("DUSTRUN_LOOK_DIR"))  // to look at by eye
        std::filesystem::copy_file(shot, std::filesystem::path(look) / "menu_quit_question.png",
                                   std::filesystem::copy_options::overwrite_existing);
    // Half the reference size: "No" spans x 190..310, y 190..230; its focus ring lies just
    // outside, in the accent orange, and not around "Yes" (x 330..450).
    auto orange = [](Pixel p) { return p.r > 200 && p.g > 110 && p.g < 190 && p.b < 100; };
    auto ring = [&](int x0, int y0, int x1, int y1) {
        return png.Count(x0 - 5, y0 - 5, x1 + 5, y0, orange) +
               png.Count(x0 - 5, y1, x1 + 5, y1 + 5, orange);
    };
    EXPECT_GT(ring(190, 190, 310, 230), 150) << "the ring around No";
    EXPECT_EQ(ring(330, 190, 450, 230), 0) << "no ring around Yes";
    auto heading = png.Count(200, 130, 440, 170, orange);
    EXPECT_GT(heading, 100) << "\"Quit Dustrun?\"";
}

TEST(MenuWindow, NoAndThePadsBCloseTheQuestionAndYesQuits) {
    SKIP_WITHOUT_DISPLAY();
    Menu menu;
    // Escape asks; Return takes the focused No.
    EXPECT_EQ(menu.Run(6, {{1, {SDLK_ESCAPE}}, {3, {SDLK_RETURN}}}), 6);
    EXPECT_FALSE(menu.Active("Canvas/QuitQuestion"));
    // The pad's B closes the race set-up, then asks.
    EXPECT_EQ(menu.Run(8, {{1, {SDLK_DOWN}},
                           {2, {SDLK_RETURN}},  // Down showed the ring on Race: its set-up opens
                           {4, {-SDL_CONTROLLER_BUTTON_B}},
                           {6, {-SDL_CONTROLLER_BUTTON_B}}}),
              8);
    EXPECT_FALSE(menu.Active("Canvas/RaceSet")) << "B closed the set-up panel";
    EXPECT_TRUE(menu.Active("Canvas/QuitQuestion")) << "B at the top asks";
    // In a new window the first Right shows the ring on No, the next moves it to Yes, and
    // Return quits: the loop ends before its frames are out.
    EXPECT_LT(menu.Run(20, {{2, {SDLK_RIGHT}}, {3, {SDLK_RIGHT}}, {5, {SDLK_RETURN}}}), 20);
}

// A keyboard player opens the race set-up from the race selection: the ring is on the panel's
// START at once, with no key pressed after Return.
TEST(MenuWindow, AViewThatOpensPutsTheRingOnItsFirstControl) {
    SKIP_WITHOUT_DISPLAY();
    Menu menu;
    const std::string shot = (menu.folder.path() / "setup.png").string();
    // Down shows the ring on Race (the view's first control), Return opens its set-up.
    EXPECT_EQ(menu.Run(6, {{1, {SDLK_DOWN}}, {2, {SDLK_RETURN}}}, shot), 6);
    ASSERT_TRUE(menu.Active("Canvas/RaceSet"));
    Png png(shot);
    ASSERT_TRUE(png.loaded());
    if (const char* look = std::getenv("DUSTRUN_LOOK_DIR"))
        std::filesystem::copy_file(shot, std::filesystem::path(look) / "menu_setup_focus.png",
                                   std::filesystem::copy_options::overwrite_existing);
    // Half the reference size: START spans x 412..602, y 220..265; Back below it, y 285..320.
    auto orange = [](Pixel p) { return p.r > 200 && p.g > 110 && p.g < 190 && p.b < 100; };
    EXPECT_GT(png.Count(407, 215, 607, 220, orange) + png.Count(407, 265, 607, 270, orange), 150)
        << "the ring around START";
    EXPECT_EQ(png.Count(407, 320, 607, 325, orange), 0) << "no ring under Back";
}

// With no program on the PATH to open web pages, the store button says so (and where the page
// is) instead of doing nothing; a browser is never started by this test.
TEST(MenuWindow, TheStoreButtonSaysWhenNoBrowserCouldBeOpened) {
    SKIP_WITHOUT_DISPLAY();
    Menu menu;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", menu.folder.path().c_str(), 1);
    DesktopOptions options;
    options.width = 640;
    options.height = 360;
    options.frames = 6;
    options.screenshotPath = (menu.folder.path() / "store.png").string();
    int frame = 0;
    options.afterFrame = [&] {
        if (++frame == 2)
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event e{};
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = 611;  // the store button, top right
                e.button.y = 27;
                SDL_PushEvent(&e);
            }
        return true;
    };
    EXPECT_EQ(RunDesktop(*menu.engine, options), 0);
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(menu.Active("Canvas/StoreNotice"));
    if (const char* look = std::getenv("DUSTRUN_LOOK_DIR"))
        std::filesystem::copy_file(options.screenshotPath,
                                   std::filesystem::path(look) / "menu_store_notice.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace dustrun
