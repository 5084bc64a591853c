// The level's end and pause panel and the menu, drawn in a real window: what a player sees of
// them after pausing, after a race, after the one video and after a set-up panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "desktop/desktop_runner.h"
#include "level/levelmanagerscript.h"
#include "menu/garage_stats.h"
#include "menu/mainmenuescript.h"
#include "menu/menu_back.h"
#include "platform/ads/ad_services.h"
#include "platform/ads/house_ad_network.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/chase_camera.h"
#include "platform/render/water_surface.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/popup.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "profile/car_record.h"
#include "settings/settings_readout.h"
#include "settings/settingscript.h"
#include "support/temp_dir.h"
#include "support/window_test.h"
#include "track/racecopmpletescript.h"

namespace dustrun {
namespace {

using test::Pixel;
using test::Png;

// The pixel rectangles given to Count below are measured in a frame of this size, and LayoutUi is
// asked for the same size. Another size would move the panels away from the rectangles.
constexpr int kWidth = 1280, kHeight = 720;

// A scene of the shipped game in a windowed engine, on a profile of the given save files.
struct Game {
    // Declared before the engine, so that members being destroyed in reverse order takes the
    // engine down while the folder that holds its saves still has its owner.
    test::TempDir folder;
    std::unique_ptr<Engine> engine;

    // Each key becomes a file name in the save folder and each text its whole content, so string
    // values carry their own quotes. The files are written before the engine is built on that
    // folder, and the scene is loaded at once.
    Game(int scene, const std::map<std::string, std::string>& files) {
        std::filesystem::create_directories(folder.path() / "save");
        for (auto& [key, text] : files) std::ofstream(folder.path() / "save" / key) << text;
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = folder.path() / "save";
        config.headless = false;
        engine = std::make_unique<Engine>(config);
        engine->scenes().LoadNow(scene);
    }

    Scene& scene() { return *engine->scenes().current(); }

    // Also the way the tests step the game: many callers want the frames and drop the picture.
    // Each call writes to the same shot.png, so take what is needed from one shot before asking
    // for the next. A failed run is reported by EXPECT and the test carries on; ASSERT cannot be
    // used in a function that returns a value.
    Png Shoot(int frames) {
        DesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.frames = frames;
        options.screenshotPath = (folder.path() / "shot.png").string();
        EXPECT_EQ(RunDesktop(*engine, options), 0);
        return Png(options.screenshotPath);
    }

    // The texts the interface draws now.
    std::vector<std::string> DrawnTexts() {
        // Lays the interface out afresh on each call, so the answer holds for the current moment
        // only. An element with empty text is left out even if it has a prefix or suffix, and a
        // search must match prefix, text and suffix together.
        std::vector<std::string> out;
        for (const UiElement& e : LayoutUi(scene(), kWidth, kHeight))
            if (e.text && !e.text->text.empty())
                out.push_back(e.text->prefix + e.text->text + e.text->suffix);
        return out;
    }
};

// The level number matches the scene 2 that the tests load with it, and the winamount of 1200 is
// the text the end panel is later expected to show.
std::map<std::string, std::string> SingleLapRace() {
    return {{"mode", "\"race\""},     {"currentcar", "0"}, {"currentlevel", "2"},
            {"winamount", "1200"},    {"racewins", "0"},   {"money", "1000.0"},
            {"conmode", "\"Touch\""}, {"gamecode", "3"}};
}

bool White(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
// The last term tightens the blue limit for darker reds: at r = 180 blue must be below 70, while
// from r = 200 upwards the limit of 90 decides.
bool Orange(Pixel p) { return p.r > 170 && p.g > 80 && p.g < 200 && p.b < 90 && p.r - p.b > 110; }

// The panel's prize line, between the heading and the third line (760 x 470 panel, centred).
int WhiteInPrizeLine(const Png& shot) { return shot.Count(260, 235, 1020, 295, White); }

// Both panels are measured in the same rectangle. The zero for the pause panel means something
// because the end panel then puts more than 200 white pixels there.
TEST(PanelsWindow, PausePanelShowsNoCurrencyWithoutAnAmount) {
    SKIP_WITHOUT_DISPLAY();
    Game game(2, SingleLapRace());
    game.Shoot(20);
    auto* level = game.scene().FindFirst<levelmanagerscript>();
    ASSERT_NE(level, nullptr);
    level->pause();
    Png paused = game.Shoot(2);
    ASSERT_TRUE(paused.loaded());
    EXPECT_EQ(WhiteInPrizeLine(paused), 0) << "the pause panel's prize line is empty";

    // Calls the end of the race directly, on the level that is still paused, so no race has to be
    // driven.
    level->endracetext("true race 0 0");
    Png ended = game.Shoot(2);
    EXPECT_GT(WhiteInPrizeLine(ended), 200) << "the end panel shows the prize";
    EXPECT_EQ(level->winamount->text, "1200");
}

TEST(PanelsWindow, TheCountdownDoesNotShowThroughThePausePanel) {
    SKIP_WITHOUT_DISPLAY();
    Game game(2, SingleLapRace());
    game.Shoot(2);
    auto* level = game.scene().FindFirst<levelmanagerscript>();
    ASSERT_NE(level, nullptr);
    level->disableanimate();  // the intro ends: five seconds of countdown
    game.Shoot(3);
    // A copy, not a reference, so the checks below can tell whether the label's text changed while
    // the race was paused.
    const std::string digit = level->countdown->text;
    ASSERT_FALSE(digit.empty());
    const auto drawn = [&] {
        auto texts = game.DrawnTexts();
        return std::find(texts.begin(), texts.end(), digit) != texts.end();
    };
    EXPECT_TRUE(drawn());
    level->pause();
    game.Shoot(2);
    EXPECT_FALSE(drawn()) << "the digit is hidden behind the pause panel";
    // Tells hiding from clearing: the label still holds its digit although the layout no longer
    // draws it.
    EXPECT_EQ(level->countdown->text, digit) << "the countdown stands while paused";
    level->resume();
    // Kept to one frame, because a countdown that moved on to its next digit would no longer match
    // the copy taken above.
    game.Shoot(1);
    EXPECT_TRUE(drawn()) << "and comes back with the race";
}

TEST(PanelsWindow, EndPanelHidesTheResultAndDoublePrizeGoesOffOnceUsed) {
    SKIP_WITHOUT_DISPLAY();
    Game game(2, SingleLapRace());
    game.Shoot(20);
    Scene& scene = game.scene();
    SceneObject* finishObject = scene.Find("RaceProps/RaceFinish");
    ASSERT_NE(finishObject, nullptr);
    auto* finish = finishObject->Find<racecopmpletescript>();
    SceneObject* car = scene.Find("PlayerCar");
    ASSERT_NE(car, nullptr);
    auto* body = car->FindInChildren<Collider>();
    ASSERT_NE(body, nullptr);
    // Marks all the finish's checks as passed by the player, so the overlap made by hand on the
    // next line counts as a finished race. It has to come first, as endgame is expected straight
    // after the overlap.
    for (auto& check : finish->checks) check->playerdone = true;
    finish->OnOverlapBegin(*body);
    ASSERT_TRUE(finish->endgame);
    game.Shoot(2);
    auto texts = game.DrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "You Win !"), texts.end())
        << "the result shows during the slow motion";

    finish->waittime = 0.0f;  // hand the result over now rather than in three real seconds
    Png ended = game.Shoot(3);
    auto* level = scene.FindFirst<levelmanagerscript>();
    ASSERT_TRUE(level->raceended);
    texts = game.DrawnTexts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "You Win !"), texts.end())
        << "the result does not show through the end panel";
    // The heading is compared letter for letter, odd capital included.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "YOu Finished 1st !"), texts.end());

    // The double button: lit before its one video, greyed and inert after.
    ASSERT_NE(level->doublebutton, nullptr);
    const auto caption = [](const Png& shot) { return shot.Count(300, 495, 600, 560, White); };
    EXPECT_GT(caption(ended), 100);
    EXPECT_TRUE(level->doublebutton->CanInteract());
    level->doublebutton->Click();
    EXPECT_TRUE(level->addone);
    HouseAdNetwork& ads = game.engine->ads().house();
    // Plays the video through without waiting: close it if it can be closed, else skip it if that
    // is allowed, else move the ads' clock on by 10 and look again. Four passes at most, so an
    // overlay that never ends fails the checks below instead of hanging the test.
    for (int i = 0; i < 4 && ads.overlay(); ++i) {
        if (ads.overlay()->canClose)
            ads.PressClose();
        else if (ads.overlay()->canSkip)
            ads.PressSkip();
        else
            ads.Tick(10.0);
    }
    Png used = game.Shoot(2);
    EXPECT_FALSE(level->doublebutton->CanInteract());
    // Faded means that no pixel in the caption's rectangle still has all three channels above 200,
    // the limit set by White.
    EXPECT_EQ(caption(used), 0) << "the caption fades with its button";
}

// The profile with car 0 bought, with no daily reward due.
std::map<std::string, std::string> FirstCarOwned() {
    std::ifstream file(std::filesystem::path(DUSTRUN_TEST_DATA) /
                       "../scenarios/profiles/first-car-owned.json");
    // If the profile cannot be opened there is nothing to read and parse throws, which fails the
    // test. Each value under "files" must itself be a JSON string with the save file's raw text,
    // or get throws as well.
    const nlohmann::json profile = nlohmann::json::parse(file);
    std::map<std::string, std::string> files;
    for (auto& [key, value] : profile["files"].items()) files[key] = value.get<std::string>();
    // Set after the copy so that it replaces any lastreward the profile brings along.
    files["lastreward"] = "\"2099-01-01T00:00:00.0000000+00:00\"";  // no daily reward pop-up
    return files;
}

TEST(PanelsWindow, MenuHaloGoesWithTheSetUpPanel) {
    SKIP_WITHOUT_DISPLAY();
    Game game(0, FirstCarOwned());
    // Around the platform, above the mode buttons.
    const auto orange = [](const Png& shot) { return shot.Count(200, 380, 1080, 490, Orange); };
    // A baseline is taken because the menu may show some orange of its own. With 400 pixels
    // before, up to 1899 are accepted after.
    const int before = orange(game.Shoot(10));
    auto* menu = game.scene().FindFirst<mainmenuescript>();
    ASSERT_NE(menu, nullptr);
    // The panel is opened and closed with no frame drawn in between, so the shot below shows the
    // menu after Back and never the open panel.
    menu->raceseter("race");
    EXPECT_TRUE(menu->unicam->active());
    menu->raceselect();  // the set-up panel's Back
    const int after = orange(game.Shoot(4));
    EXPECT_FALSE(menu->unicam->active());
    EXPECT_LT(after, before + 1500) << "no orange ring is left around the platform";
}

TEST(PanelsWindow, TheQuitQuestionDimsTheBannerWithTheMenu) {
    SKIP_WITHOUT_DISPLAY();
    Game game(0, FirstCarOwned());
    // The banner's bright edge and its text, bottom left.
    const auto banner = [](const Png& shot) {
        // Blue is left free, so that both an orange edge and white text are counted.
        return shot.Count(0, 660, 480, 720, [](Pixel p) { return p.r > 200 && p.g > 120; });
    };
    game.Shoot(2);
    game.engine->ads().house().Tick(5.0);  // the banner's load answered
    const int open = banner(game.Shoot(2));
    // Also keeps the later comparison meaningful: with at least 301 pixels here, open / 10 is 30
    // or more. An open count of 1000 must drop below 100.
    ASSERT_GT(open, 300) << "the menu shows its banner";
    auto* back = game.scene().FindFirst<MenuBack>();
    ASSERT_NE(back, nullptr);
    back->back();
    ASSERT_TRUE(back->quitquestion->active());
    EXPECT_LT(banner(game.Shoot(2)), open / 10) << "the question's backdrop dims the banner too";
}

TEST(PanelsWindow, TheLakeIsShadedWaterAndTheViewStaysAboveIt) {
    SKIP_WITHOUT_DISPLAY();
    Game game(2, {{"mode", "\"freeroam\""},
                  {"currentcar", "0"},
                  {"currentlevel", "2"},
                  {"conmode", "\"Touch\""},
                  {"gamecode", "3"}});
    game.Shoot(2);
    Scene& scene = game.scene();
    SceneObject* lake = scene.Find("LakeAndRiver/Lake/Surface");
    ASSERT_NE(lake, nullptr);
    ASSERT_NE(lake->Find<WaterSurface>(), nullptr) << "the lake's top is a water surface";
    const float level = lake->transform().position().y;
    // The chase view of something sunk to the lake's bed would sit under the water.
    SceneObject* sunk = scene.CreateObject("Sunk");
    sunk->transform().SetPosition(Vec3(-430.0f, level - 2.6f, 350.0f));
    ChaseCamera* chase = scene.FindFirst<ChaseCamera>();
    ASSERT_NE(chase, nullptr);
    chase->target = sunk;
    // Needs the new target in place, so it comes after the assignment.
    chase->Snap();
    Png shot = game.Shoot(3);
    EXPECT_GT(chase->transform().position().y, level + 0.3f);
    // Ripples, sky and shade: many colours over the lower half, not one flat blue.
    std::set<int> colours;
    // Samples every second pixel of 210 rows by 560 columns, which is 105 x 280 = 29400 samples.
    for (int y = kHeight / 2; y < kHeight - 150; y += 2)
        for (int x = 360; x < 920; x += 2) {
            Pixel p = shot.At(x, y);
            // Each channel gets its own eight bits, so two different colours never share a number
            // in the set.
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    EXPECT_GT(colours.size(), 60u);
}

TEST(PanelsWindow, GarageShowsTheCarsStatsAndWhatTheMoneyDoesNotReach) {
    SKIP_WITHOUT_DISPLAY();
    auto files = FirstCarOwned();
    files["money"] = "30000.0";
    // One default record for each car in the catalogue; car 0 alone is then given upgrades.
    std::vector<CarRecord> cars(kCatalogueCars);
    cars[0] = {1.0f, 400.0f, 0.0f, 0.0f, 0.0f, 0.5f};  // engine 2 of 5, tyres at the top
    files["carsdata"] = CarsToJson(cars).dump();
    Game game(0, files);
    game.Shoot(1);  // the menu starts in its race selection
    auto* menu = game.scene().FindFirst<mainmenuescript>();
    ASSERT_NE(menu, nullptr);
    menu->opengarage();
    game.Shoot(3);
    auto* stats = game.scene().FindFirst<GarageStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->carname->text, "Dustpup");
    EXPECT_EQ(stats->topspeedvalue->text, "132 km/h");
    // Engine (220000) and the maxed tyres are grey; gears (20000) and brakes (15000) are not.
    EXPECT_EQ(stats->rowbuttons[0]->color, stats->unaffordableColor);
    EXPECT_EQ(stats->rowbuttons[1]->color, stats->affordableColor);
    EXPECT_EQ(stats->rowbuttons[2]->color, stats->affordableColor);
    // A maxed row has the same grey as one that costs too much. The empty shortfall checked below
    // is what tells the two apart.
    EXPECT_EQ(stats->rowbuttons[3]->color, stats->unaffordableColor);
    // The engine's 220000 less the 30000 in the profile leaves 190000.
    EXPECT_EQ(stats->shortfalls[0]->text, "Rs 190000 short");
    EXPECT_EQ(stats->shortfalls[1]->text, "");
    EXPECT_EQ(stats->shortfalls[3]->text, "") << "a maxed part wants nothing";
    EXPECT_EQ(menu->tireprice->text, "Max Upgraded");
    EXPECT_EQ(menu->torquedisp->text + menu->torquedisp->suffix, "2 / 5");
    const auto texts = game.DrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2 / 5"), texts.end());

    // A faster car fills more of the top-speed bar, on screen too.
    const auto fill = [](const Png& shot) {
        return shot.Count(1050, 168, 1230, 184, [](Pixel p) { return Orange(p); });
    };
    // Copied before the car changes, since the same bar is read again for the faster one.
    const float slow = stats->bars[0]->width;
    const int slowPixels = fill(game.Shoot(1));
    // Twelve steps on from car 0; the name check below confirms which car was reached.
    for (int i = 0; i < 12; ++i) menu->nextcar();
    const int fastPixels = fill(game.Shoot(2));
    EXPECT_EQ(stats->carname->text, "Gulchstar");
    EXPECT_GT(stats->bars[0]->width, slow * 1.4f);
    EXPECT_GT(fastPixels, slowPixels * 1.4);
}

TEST(PanelsWindow, SettingsShowTheActivePresetAndEachSlidersValue) {
    SKIP_WITHOUT_DISPLAY();
    auto files = FirstCarOwned();
    // The first entry spells out its pair type and the braced ones take theirs from it. These
    // values replace the profile's own and together must match the High preset, or the label would
    // not name it.
    for (auto [k, v] : {std::pair{"fog", "true"},
                        {"obden", "0.08"},
                        {"treedis", "130.0"},
                        {"terref", "true"},
                        {"dpi", "0.0"},
                        {"fps", "60"},
                        {"steeringsens", "3.0"},
                        {"hidebuilding", "false"},
                        {"reflection", "false"}})
        files[k] = v;
    Game game(0, files);
    game.scene().Find("Canvas/Settings")->Find<Popup>()->Open();
    game.Shoot(3);
    auto* readout = game.scene().FindFirst<SettingsReadout>();
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->presetlabel->text, "Preset: High");
    EXPECT_EQ(readout->presetbuttons[2]->color, readout->activeColor);
    EXPECT_EQ(readout->presetbuttons[0]->color, readout->presetColor);
    EXPECT_EQ(readout->treevalue->text, "130 m");
    EXPECT_EQ(readout->detailvalue->text, "0.08");
    EXPECT_EQ(readout->fpsvalue->text, "60 fps");
    EXPECT_EQ(readout->scalevalue->text, "native");

    // Nothing of the panel lies on anything else: its controls keep a gap between them, and the
    // preset line is not under a button.
    std::vector<std::pair<std::string, ScreenRect>> controls;
    ScreenRect preset;
    for (const UiElement& e : LayoutUi(game.scene(), kWidth, kHeight)) {
        // The trailing slash keeps what lies under the panel and leaves out the panel object
        // itself.
        if (!e.object->Path().starts_with("Canvas/Settings/")) continue;
        if (e.text == readout->presetlabel.get()) preset = e.rect;
        if (e.ownControl && (e.button || e.toggle || e.slider || e.dropdown))
            controls.emplace_back(e.object->Path(), e.rect);
    }
    // Two rectangles are apart if at least one side has the gap. With a at x = 100, 50 wide, and a
    // gap of 2, b may start at x = 152 but not at 151, unless it clears a on another side.
    const auto apart = [](const ScreenRect& a, const ScreenRect& b, float gap) {
        return a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x ||
               a.y + a.height + gap <= b.y || b.y + b.height + gap <= a.y;
    };
    // Guards the loops below, which would pass without checking anything on an empty list; the
    // next line does the same for a preset label that was not found.
    ASSERT_GT(controls.size(), 15u);
    ASSERT_GT(preset.width, 0.0f);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(apart(controls[i].second, preset, 0.0f)) << controls[i].first;
        // Starting at i + 1 visits each pair once and never compares a control with itself; apart
        // gives the same answer either way round.
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_TRUE(apart(controls[i].second, controls[j].second, 2.0f))
                << controls[i].first << " and " << controls[j].first;
    }

    game.scene().FindFirst<settingscript>()->LowSettings();
    // The readout is given frames to follow the new settings before its labels are read.
    game.Shoot(2);
    EXPECT_EQ(readout->presetlabel->text, "Preset: Low");
    EXPECT_EQ(readout->treevalue->text, "30 m");
    EXPECT_EQ(readout->scalevalue->text, "0.5");
    // One slider off its preset value is enough to turn the label to Custom. The half also shows
    // that the readout keeps a decimal where there is one, while 130.0 reads as 130 m.
    game.scene().FindFirst<settingscript>()->treedisval(95.5f);
    game.Shoot(1);
    EXPECT_EQ(readout->presetlabel->text, "Preset: Custom");
    EXPECT_EQ(readout->treevalue->text, "95.5 m");
}

}  // namespace
}  // namespace dustrun
