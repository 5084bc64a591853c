/*
 * Pins how the graphics options behave when set, including with values out of range: quality level
 * by index, drawing size by scale, post-processing by profile name and fog through the render
 * world. The first two tests work on plain objects. The other two load a small scene from JSON and
 * query its RenderWorld system, so they also cover the way from a component in the scene to that
 * system.
 */
#include <gtest/gtest.h>

#include "platform/render/display_settings.h"
#include "platform/render/post_processing.h"
#include "platform/render/quality_levels.h"
#include "platform/render/render_world.h"
#include "platform/ui/json_scene.h"

namespace dustrun {
namespace {

using test::JsonScene;

TEST(QualitySettings, NamedLevelsLowestFirstAndIndicesClamped) {
    QualitySettings q;
    // Stops the test here on a short list, since the lines below read its first and last entries.
    ASSERT_GE(q.count(), 3);
    EXPECT_EQ(q.names().front(), "Low");
    EXPECT_EQ(q.GetQualityLevel(), 0);
    // Each level spends at least as much as the one below it.
    for (int i = 1; i < q.count(); ++i) {
        const QualityLevel &a = q.levels()[i - 1], &b = q.levels()[i];
        EXPECT_GE(b.shadowMapSize, a.shadowMapSize) << b.name;
        EXPECT_GE(b.shadowDistance, a.shadowDistance) << b.name;
        EXPECT_GE(b.detailDensityScale, a.detailDensityScale) << b.name;
        EXPECT_GE(b.treeDistanceScale, a.treeDistanceScale) << b.name;
    }
    // The level is still 0 and there are at least three, so the next call is a real change and the
    // version must grow.
    auto v = q.version();
    q.SetQualityLevel(q.count() - 1);
    EXPECT_EQ(q.current().name, q.names().back());
    EXPECT_GT(q.version(), v);
    // An index past either end goes to the nearest level, so 99 gives the last one and -4 gives
    // the first.
    q.SetQualityLevel(99);
    EXPECT_EQ(q.GetQualityLevel(), q.count() - 1);
    q.SetQualityLevel(-4);
    EXPECT_EQ(q.GetQualityLevel(), 0);
}

// Each axis is scaled on its own: 0.8 of 1280 x 720 is 1024 x 576. A negative scale counts as
// native, like zero. A tiny one, 0.0001, would give 0.128 x 0.072 and is held at 1 x 1.
TEST(DisplaySettings, ResolutionScaleKeepsNativeForZeroAndScalesOtherwise) {
    struct Case {
        float scale;
        RenderSize expected;
    } cases[] = {
        {0.0f, {1280, 720}}, {0.5f, {640, 360}},   {0.8f, {1024, 576}},
        {1.0f, {1280, 720}}, {-2.0f, {1280, 720}}, {0.0001f, {1, 1}},
    };
    for (const Case& c : cases) {
        DisplaySettings d;
        d.SetResolutionScale(c.scale);
        EXPECT_EQ(d.RenderTargetSize({1280, 720}), c.expected) << c.scale;
    }
    DisplaySettings d;
    d.SetResolution(960, 540, 1920, 1080);  // "dpi" 0.5 of a 1920 x 1080 screen
    EXPECT_FLOAT_EQ(d.resolutionScale(), 0.5f);
    d.SetResolution(0, 0, 1920, 1080);  // "dpi" 0 asks for 0 x 0: native
    EXPECT_EQ(d.RenderTargetSize({800, 600}), (RenderSize{800, 600}));
    EXPECT_EQ(d.RenderTargetSize({0, 0}), (RenderSize{1, 1})) << "a minimised window";
}

TEST(PostProcessing, ProfilesByNameAndTheVolumeRefusesUnknownOnes) {
    ASSERT_NE(FindPostProcessProfile("None"), nullptr);
    EXPECT_FALSE(FindPostProcessProfile("None")->enabled);
    EXPECT_GE(PostProcessProfiles().size(), 3u);
    EXPECT_EQ(FindPostProcessProfile("none"), nullptr) << "names are exact";

    JsonScene s(Json::array(
        {{{"name", "Volume"},
          {"components",
           Json::array({{{"type", "PostProcessVolume"}, {"fields", {{"profile", "Warm"}}}}})}}}));
    RenderWorld& world = s.scene().System<RenderWorld>();
    PostProcessVolume* v = world.postProcessVolume();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->activeProfile().name, "Warm");
    v->SetProfile("Contrast");
    EXPECT_EQ(v->activeProfile().name, "Contrast");
    // This time the field is read rather than activeProfile(), to show that the refused name was
    // not even stored.
    v->SetProfile("Sepia");
    EXPECT_EQ(v->profile, "Contrast") << "an unknown name changes nothing";
    v->SetEnabled(false);
    EXPECT_EQ(world.postProcessVolume(), nullptr);
}

TEST(RenderWorld, TheFogSwitchReachesTheSceneSettingsOrTheDefaults) {
    // Without a RenderSettings object in the scene the switch must still hold, so the value read
    // back has to come from the world itself.
    JsonScene bare(Json::array());
    RenderWorld& none = bare.scene().System<RenderWorld>();
    none.SetFog(true);
    EXPECT_TRUE(none.fog());

    JsonScene s(Json::array({{{"name", "Settings"},
                              {"components", Json::array({{{"type", "RenderSettings"},
                                                           {"fields", {{"fog", true}}}}})}}}));
    RenderWorld& world = s.scene().System<RenderWorld>();
    world.SetFog(false);
    EXPECT_FALSE(world.settings().fog);
    // The component itself must have changed, not just a copy held by the world; it started with
    // fog on.
    EXPECT_FALSE(s.Get<RenderSettings>("Settings").fog);
}

}  // namespace
}  // namespace dustrun
