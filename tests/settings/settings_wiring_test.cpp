// The settings screen and the quality panel fail their scene at load when they miss a control
// or the terrain they act on: at that component, saying what the reference is for.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "support/required_refs.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

TEST(SettingsWiring, AScreenMissingAControlOrItsTerrainFailsAtLoadAtTheComponent) {
    struct Case {
        const char* scene;
        const char* type;
        const char* field;
        const char* reason;
    };
    const Case cases[] = {
        {"menu", "settingscript", "fogswitch", "the fog switch, which shows the saved value"},
        {"menu", "settingscript", "input", "the control method drop-down"},
        {"menu", "settingscript", "conimage", "the icon of the chosen control method"},
        {"openmap", "UIQualityManager", "terrain", "the terrain whose detail and shape it sets"},
        {"openmap", "UIQualityManager", "dpQuality", "the quality drop-down it fills"},
    };
    test::TestEngine t(DUSTRUN_DEFAULT_ASSETS);
    for (const Case& c : cases) {
        const std::string name = std::string(c.type) + "." + c.field;
        SCOPED_TRACE(name);
        auto [scene, pointer] = test::SceneWithout(
            t.engine->assets().File("scenes/" + std::string(c.scene) + ".json"), c.type, c.field);
        const std::string file = "scenes/without_" + name + ".json";
        t.engine->assets().AddText(file, scene.dump());
        try {
            SceneLoader::LoadFile(*t.engine, file, 2);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.pointer(), pointer);
            EXPECT_NE(e.reason().find(name + " is required but was left empty: " + c.reason),
                      std::string::npos)
                << e.reason();
        }
    }
}

}  // namespace
}  // namespace dustrun
