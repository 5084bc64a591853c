// A finish line reports to its level and names the result on its label; the checkpoints of the
// same type do without both. A finish line wired without them fails at load.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "race/race_report.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// Ignores both calls. It is there so that a manager reference in the scene text has a component to
// point at; no race is run here.
struct QuietReport : RaceReport {
    void RaceDecided(RaceKind) override {}
    void RaceEnded(const RaceResult&) override {}
};

TEST(TrackWiring, OnlyAFinishLineNeedsItsLevelAndLabel) {
    struct Case {
        const char* components;
        const char* reason;  // empty: loads
    };
    // The first three are plain checkpoints and load with nothing wired. The last three are finish
    // lines that each lack one reference while the other is given, so the error can only be about
    // the missing one.
    const Case cases[] = {
        {R"({"type": "racecopmpletescript"})", ""},
        {R"({"type": "lapscript"})", ""},
        {R"({"type": "rallyscript", "fields": {"checks": []}})", ""},
        {R"({"type": "racecopmpletescript", "fields": {"isfinishline": true, "Disptext": "#l/Text"}})",
         "racecopmpletescript.manager is required but was left empty: the level the result"},
        {R"({"type": "lapscript", "fields": {"isfinish": true, "manager": "#r/TestQuietReport"}})",
         "lapscript.displaytext is required but was left empty: the lap counter"},
        {R"({"type": "rallyscript", "fields": {"isfinishline": true, "manager": "#r/TestQuietReport"}})",
         "rallyscript.Disptext is required but was left empty: the label"},
    };
    // The scene text refers to this type by name, so it has to be registered before the first
    // load.
    static const bool registered =
        (TypeRegistry::Global().AddComponentType<QuietReport>("TestQuietReport"), true);
    (void)registered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        // A new engine per case, so the same scene path can be used again with other text.
        test::TestEngine t(DUSTRUN_DEFAULT_ASSETS);
        t.engine->assets().AddText(
            "scenes/s.json",
            std::string(
                R"({"objects": [{"id": "l", "name": "Label", "components": [{"type": "Text"}]},
                {"id": "r", "name": "Report", "components": [{"type": "TestQuietReport"}]},
                {"name": "Line", "components": [)") +
                c.components + "]}]}");
        try {
            SceneLoader::LoadFile(*t.engine, "scenes/s.json", 1);
            EXPECT_STREQ(c.reason, "") << "loaded";
        } catch (const DataError& e) {
            // The line is the third object in the list and has one component, hence index 2 and
            // then 0.
            EXPECT_EQ(e.pointer(), "/objects/2/components/0");
            // Needed because searching for an empty string succeeds at position 0: without this
            // check, a checkpoint that failed to load would pass.
            EXPECT_NE(std::string(c.reason), "");
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
    }
}

}  // namespace
}  // namespace dustrun
