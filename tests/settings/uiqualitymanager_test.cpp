/*
 * Runs the quality panel in a small scene built from JSON, with a terrain, a post-processing
 * volume and four drop-downs. The wiring goes both ways: the manager refers to the drop-downs it
 * fills, and their change events call the manager's methods by name. Tests act through a
 * drop-down, a direct call or a key, then read the result from the terrain, the volume, the canvas
 * or the engine's quality level. Each panel has already run one frame when a test gets it, so
 * start-up is over by then.
 */
#include "settings/uiqualitymanager.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/post_processing.h"
#include "platform/render/terrain.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/json_scene.h"

namespace dustrun {
namespace {

// The name doubles as the id, which is what lets the manager's fields reach the box as
// "#Quality/Dropdown". The event entry names the manager's method to call when the value changes.
Json DropdownNode(const std::string& name, const std::string& method) {
    return {
        {"name", name},
        {"id", name},
        {"components",
         Json::array({{{"type", "Dropdown"},
                       {"fields",
                        {{"onValueChanged", Json::array({{{"target", "#manager/UIQualityManager"},
                                                          {"method", method}}})}}}}})}};
}

// The panel as a scene would hold it: three quality levels named Low, Medium and High.
struct Panel {
    // The scene has to stay the first member: members are initialised in declaration order, and
    // the two references below are looked up in it.
    test::JsonScene s{Json::array(
        {{{"name", "Canvas"}, {"id", "canvas"}, {"active", true}},
         {{"name", "Ground"},
          {"id", "ground"},
          {"components", Json::array({{{"type", "Terrain"}, {"fields", {{"resolution", 5}}}}})}},
         DropdownNode("Quality", "SetQuality"),
         DropdownNode("Post", "SetPostProcessing"),
         DropdownNode("Detail", "SetDetailDensity"),
         DropdownNode("Shape", "SetShapeQuality"),
         {{"name", "Manager"},
          {"id", "manager"},
          {"components",
           Json::array(
               {{{"type", "PostProcessVolume"}},
                {{"type", "UIQualityManager"},
                 {"fields",
                  {{"canvas", "#canvas"},
                   {"postProcessVolume", "#manager/PostProcessVolume"},
                   {"volumes", {"None", "Warm", "Contrast"}},
                   {"terrain", "#ground/Terrain"},
                   {"dpQuality", "#Quality/Dropdown"},
                   {"dpPostProcessing", "#Post/Dropdown"},
                   {"dpDetailDensity", "#Detail/Dropdown"},
                   {"dpShapeQuality", "#Shape/Dropdown"},
                   {"detailDensities", Json::array({{{"value", 0.01}, {"name", "Sparse"}},
                                                    {{"value", 0.1}, {"name", "Full"}}})},
                   {"shapeQualities", Json::array({{{"value", 2}, {"name", "Fine"}},
                                                   {{"value", 20}, {"name", "Coarse"}}})}}}}})}}})};
    UIQualityManager& q = s.Get<UIQualityManager>("Manager");
    Terrain& terrain = s.Get<Terrain>("Ground");
    Panel() {
        // Starting from the lowest level makes the panel's own choice visible: a level of 2 after
        // the first frame can only have been set during that frame.
        s.engine().graphics().quality.SetQualityLevel(0);
        s.engine().Tick(1.0f / 60.0f);  // Start fills the drop-downs
    }
};

TEST(UIQualityManager, FillsTheDropDownsAndStartsOnTheHighestLevel) {
    Panel p;
    EXPECT_EQ(p.q.dpQuality->options, (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(p.q.dpQuality->value, 2);
    EXPECT_EQ(p.s.engine().graphics().quality.GetQualityLevel(), 2) << "High applied at start";
    EXPECT_EQ(p.q.dpPostProcessing->options,
              (std::vector<std::string>{"None", "Warm", "Contrast"}));
    EXPECT_EQ(p.q.dpDetailDensity->options, (std::vector<std::string>{"Sparse", "Full"}));
    EXPECT_EQ(p.q.dpShapeQuality->options, (std::vector<std::string>{"Fine", "Coarse"}));
    // The box shows its first entry, Sparse, although the terrain doesn't have that entry's
    // density of 0.01. The 0.08 checked next matches neither listed density, so applying either
    // one at start would show.
    EXPECT_EQ(p.q.dpDetailDensity->value, 0);
    EXPECT_FLOAT_EQ(p.terrain.detailObjectDensity, 0.08f) << "nothing applied at start";
}

TEST(UIQualityManager, TheQualityBoxShowsTheLevelDrawnWhoeverChoseIt) {
    // Both levels differ from the 2 that start picks, so the box has to move to pass.
    for (int drawn : {0, 1}) {
        SCOPED_TRACE(drawn);
        Panel p;
        // As the level controller does right after the panel's start.
        p.s.engine().graphics().quality.SetQualityLevel(drawn);
        p.s.engine().Tick(1.0f / 60.0f);
        EXPECT_EQ(p.q.dpQuality->value, drawn);
        // Moving the box could call SetQuality through its change event, so the level is checked
        // again to show that following it didn't alter it.
        EXPECT_EQ(p.s.engine().graphics().quality.GetQualityLevel(), drawn);
    }
    Panel p;
    // The frame after this choice matters: the box also follows the drawn level, and must not fall
    // back to the old one.
    p.q.dpQuality->SetValue(1);  // the player's choice still acts
    p.s.engine().Tick(1.0f / 60.0f);
    EXPECT_EQ(p.s.engine().graphics().quality.GetQualityLevel(), 1);
    EXPECT_EQ(p.q.dpQuality->caption(), "Medium");
}

TEST(UIQualityManager, ChoicesActAtOnceAndBadIndicesChangeNothing) {
    Panel p;
    auto version = p.terrain.decorationVersion();
    // Goes through the change event to SetDetailDensity, where index 1 selects 0.1. No frame runs
    // before the checks, so the value must be applied within the call.
    p.q.dpDetailDensity->SetValue(1);
    EXPECT_FLOAT_EQ(p.terrain.detailObjectDensity, 0.1f);
    EXPECT_GT(p.terrain.decorationVersion(), version) << "flushed";
    p.q.SetShapeQuality(1);
    EXPECT_FLOAT_EQ(p.terrain.heightmapPixelError, 20.0f);
    p.q.SetPostProcessing(2);
    EXPECT_EQ(p.s.Get<PostProcessVolume>("Manager").profile, "Contrast");

    // Index 2 is one past the end of the two densities, -1 lies before the first shape, and 7 is
    // beyond the three volumes. The values chosen above must all remain.
    p.q.SetDetailDensity(2);
    p.q.SetShapeQuality(-1);
    p.q.SetPostProcessing(7);
    EXPECT_FLOAT_EQ(p.terrain.detailObjectDensity, 0.1f);
    EXPECT_FLOAT_EQ(p.terrain.heightmapPixelError, 20.0f);
    EXPECT_EQ(p.s.Get<PostProcessVolume>("Manager").profile, "Contrast");
}

TEST(UIQualityManager, TheOKeyTogglesThePanel) {
    Panel p;
    SceneObject& canvas = p.s.Find("Canvas");
    // The canvas starts active, so the first press hides it and the second shows it again.
    for (bool expected : {false, true}) {
        p.s.engine().input().SetKey("o", true);
        p.s.engine().Tick(1.0f / 60.0f);
        // The key is released for a frame so that the next round counts as a new press. Checking
        // only after that frame also shows that the release doesn't toggle the panel back.
        p.s.engine().input().SetKey("o", false);
        p.s.engine().Tick(1.0f / 60.0f);
        EXPECT_EQ(canvas.active(), expected);
    }
}

}  // namespace
}  // namespace dustrun
