// The settings screen and the quality panel fail their scene at load when they miss a control
// or the terrain they act on: at that component, saying what the reference is for.
#include <gtest/gtest.h>

#include <string>

#include "support/test_engine.h"
#include "support/wiring_check.h"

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
    for (const Case& c : cases) test::ExpectFailsWithout(t, c.scene, c.type, c.field, c.reason, 2);
}

}  // namespace
}  // namespace dustrun
