// A coin or the drift map's ads with a designer reference left empty fail the scene at load,
// naming the component and what the reference is for, instead of playing on without it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

TEST(CoinAndAdData, AMissingDesignerReferenceFailsTheSceneAtLoad) {
    struct Case {
        const char* component;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"type": "coinscript", "fields": {"coin": "#c/Rigidbody"}})",
         "coinscript.label is required but was left empty: the label that shows the coin's value"},
        {R"({"type": "coinscript", "fields": {"label": "#c/Text"}})",
         "coinscript.coin is required but was left empty: the spinning body"},
        {R"({"type": "ADSCRIPT"})",
         "ADSCRIPT.rewardtext is required but was left empty: the label that says a video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        test::TestEngine t;
        t.engine->assets().AddText("scenes/s.json", std::string(R"({"objects": [
            {"id": "c", "name": "Coin", "components": [{"type": "Rigidbody"}, {"type": "Text"}]},
            {"name": "Part", "components": [)") + c.component +
                                                        "]}]}");
        try {
            SceneLoader::LoadFile(*t.engine, "scenes/s.json", 2);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "scenes/s.json");
            EXPECT_EQ(e.pointer(), "/objects/1/components/0");
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
    }
}

}  // namespace
}  // namespace dustrun
