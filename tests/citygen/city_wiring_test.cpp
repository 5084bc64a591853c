// The city scene's view switch needs both views wired in: a scene that leaves one out fails at
// load, saying which and what for.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// Loads the same small scene twice, each time with one of the two view references left out, and
// expects a DataError instead of a scene. The error has to name the file, point at the component
// and give a reason containing the listed text, which may be followed by more.
TEST(CityData, AViewSwitchMissingAViewFailsTheSceneAtLoad) {
    struct Case {
        const char* fields;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"flyer": "#flyer"})",
         "CityViewSwitch.walker is required but was left empty: the walker that Tab swaps"},
        {R"({"walker": "#walker"})",
         "CityViewSwitch.flyer is required but was left empty: the flying rig that Tab swaps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        test::TestEngine t;
        // Both targets exist, so the reference that is given resolves and only the empty one can
        // fail. Keys is the third object, hence /objects/2 in the pointer.
        t.engine->assets().AddText("scenes/s.json", std::string(R"({"objects": [
            {"id": "walker", "name": "Walker"}, {"id": "flyer", "name": "Flyer"},
            {"name": "Keys", "components": [{"type": "CityViewSwitch", "fields": )") +
                                                        c.fields + "}]}]}");
        try {
            SceneLoader::LoadFile(*t.engine, "scenes/s.json", 1);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "scenes/s.json");
            EXPECT_EQ(e.pointer(), "/objects/2/components/0");
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
    }
}

}  // namespace
}  // namespace dustrun
