// The drift scorer's designer references: a drift map that leaves out its steering controls,
// its bonus label or the player-car spawner fails at load, saying what each is for.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// The cases build on each other: each supplies what the one before lacked, so the reported
// reference moves from leftbut to driftreward to carspawner.
TEST(DriftWiring, AMissingDesignerReferenceFailsTheSceneAtLoadWithItsReason) {
    // Bare JSON members, spliced between the braces of "fields" below; a case that appends more
    // must bring its own leading comma.
    const std::string buttons = R"("leftbut": "#l", "rightbut": "#r", "steeringbut": "#w")";
    struct Case {
        std::string fields;
        const char* reason;
    };
    const Case cases[] = {
        {"", "driftmap.leftbut is required but was left empty: the left steering button"},
        {buttons, "driftmap.driftreward is required but was left empty: the label"},
        {buttons + R"(, "driftreward": "#label/Text")",
         "driftmap.carspawner is required but was left empty: the spawner whose car it scores"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        test::TestEngine t;
        t.engine->assets().AddText("scenes/drift.json", R"({"objects": [
          {"id": "l", "name": "L"}, {"id": "r", "name": "R"}, {"id": "w", "name": "W"},
          {"id": "label", "name": "Label", "components": [{"type": "Text"}]},
          {"name": "Drift", "components": [{"type": "driftmap", "fields": {)" +
                                                            c.fields + "}}]}]}");
        try {
            SceneLoader::LoadFile(*t.engine, "scenes/drift.json", 4);
            // Reached only if nothing was thrown; without it a scene that loads would pass the
            // test.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "scenes/drift.json");
            // Counted from zero: L, R, W and Label are objects 0 to 3, so Drift is 4. An object
            // added ahead of it shifts this path.
            EXPECT_EQ(e.pointer(), "/objects/4/components/0");
            // A substring match, so a case may quote just part of the reason.
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
    }
}

}  // namespace
}  // namespace dustrun
