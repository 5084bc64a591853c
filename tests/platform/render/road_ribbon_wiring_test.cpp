// A road ribbon is drawn along its waypoints: a scene that gives it none fails at load.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

TEST(RoadRibbonWiring, ARoadWithoutWaypointsFailsTheSceneAtLoad) {
    // A field left out and an empty list must fail alike, with the same message.
    for (const char* fields : {"{}", R"({"waypoints": []})"}) {
        SCOPED_TRACE(fields);
        // Both cases add their scene under the same path, so each gets an engine of its own.
        test::TestEngine t;
        t.engine->assets().AddText(
            "scenes/road.json",
            std::string(R"({"objects": [{"name": "Road", "components": [{"type": "RoadRibbon", )") +
                R"("fields": )" + fields + "}]}]}");
        try {
            SceneLoader::LoadFile(*t.engine, "scenes/road.json", 1);
            // Reached only when the load does not throw; without it a scene that loads would pass
            // unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "scenes/road.json");
            // The pointer stops at the component; which field is wrong is told by the reason.
            EXPECT_EQ(e.pointer(), "/objects/0/components/0");
            EXPECT_NE(e.reason().find("RoadRibbon.waypoints is required but was left empty: "
                                      "the line the road is drawn along"),
                      std::string::npos)
                << e.reason();
        }
    }
}

}  // namespace
}  // namespace dustrun
