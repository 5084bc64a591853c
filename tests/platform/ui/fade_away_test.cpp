// A hint that fades: shown for its hold time, then images and texts fade together to nothing by
// real time (a paused game does not hold it), and the object goes off.
#include "platform/ui/fade_away.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/json_scene.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_json.h"

namespace dustrun {
namespace {

using namespace test;

TEST(FadeAway, HoldsThenFadesImagesAndTextsByRealTimeAndGoesOff) {
    Json image = ImageOf();
    image["fields"]["alpha"] = 0.8;
    JsonScene s(Json::array({CanvasNode(
        "Canvas",
        {UiNode("Hint",
                {RectOf("bottom", 0, 0, 400, 60),
                 image,
                 {{"type", "FadeAway"}, {"fields", {{"holdSeconds", 1.0}, {"fadeSeconds", 1.0}}}}},
                Json::array(
                    {UiNode("Keys", {RectOf("center", 0, 0, 380, 50), TextOf("Tab: fly")})}))})}));
    Scene& scene = s.scene();
    scene.time().timeScale = 0.0f;  // paused: the hint goes all the same
    auto run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) scene.RunFrame(1.0f / 60);
    };
    run(0.9);
    EXPECT_FLOAT_EQ(s.Get<Image>("Canvas/Hint").alpha, 0.8f);
    EXPECT_FLOAT_EQ(s.Get<Text>("Canvas/Hint/Keys").alpha, 1.0f);
    run(0.6);  // half way through the fade
    EXPECT_NEAR(s.Get<Image>("Canvas/Hint").alpha, 0.4f, 0.03f);
    EXPECT_NEAR(s.Get<Text>("Canvas/Hint/Keys").alpha, 0.5f, 0.03f);
    run(0.6);
    EXPECT_FALSE(scene.Find("Canvas/Hint")->activeInScene());
}

}  // namespace
}  // namespace dustrun
