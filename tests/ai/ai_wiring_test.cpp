// The AI's and the traffic's designer references: a scene (or a template copied from it at run
// time) that leaves out one a component cannot run without fails at load, naming the file, the
// component and what the reference is for.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/data_error.h"
#include "platform/core/scene_loader.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// Each case loads a small scene that leaves out a required reference and expects a DataError with
// the right file, place and reason. The cases run from an absent field, an empty list and a null
// inside a list to templates that are placed in the scene or only referred to by a spawner.
TEST(AiWiring, AMissingDesignerReferenceFailsTheSceneAtLoadWhereItBelongs) {
    struct Case {
        const char* scene;
        const char* file;
        // A JSON pointer, counted from 0: /objects/1/components/0 is the first component of the
        // second object. For a placed template it leads to the object's fields entry, where the
        // scene would have supplied the reference.
        const char* pointer;
        // Matched as a part of the real message, so a case may stop in the middle of a sentence;
        // file and pointer must be equal in full.
        const char* reason;
    };
    // Some cases fill in a neighbouring reference so that the error can only be about the one
    // under test: the gate sets truck2enable and leaves truck2disable out. In the list with "#c"
    // and null, entry 1 is the null, as entries count from 0.
    const Case cases[] = {
        {R"({"objects": [{"name": "Car", "components": [{"type": "dragscript"}]}]})",
         "scenes/s.json", "/objects/0/components/0",
         "dragscript.trafcar is required but was left empty"},
        {R"({"objects": [{"id": "c", "name": "Car", "components": [{"type": "Rigidbody"},
            {"type": "carsmanager", "fields": {"aicar": "#c/Rigidbody", "waypoints": []}}]}]})",
         "scenes/s.json", "/objects/0/components/1",
         "carsmanager.waypoints is required but was left empty"},
        {R"({"objects": [{"id": "c", "name": "Car", "components": [{"type": "Rigidbody"},
            {"type": "carsmanager", "fields": {"aicar": "#c/Rigidbody", "waypoints": ["#c", null]}}]}]})",
         "scenes/s.json", "/objects/0/components/1",
         "carsmanager.waypoints is required but entry 1 was left empty"},
        {R"({"objects": [{"name": "Car", "components": [{"type": "aimanager"}]}]})",
         "scenes/s.json", "/objects/0/components/0",
         "aimanager.aicar is required but was left empty: the car's body"},
        {R"({"objects": [{"id": "t", "name": "Truck"}, {"name": "Gate", "components": [
            {"type": "TRAFFPOINTSCRIPT", "fields": {"truck2enable": "#t"}}]}]})",
         "scenes/s.json", "/objects/1/components/0",
         "TRAFFPOINTSCRIPT.truck2disable is required but was left empty: the traffic it takes"},
        {R"({"objects": [{"name": "Near", "components": [
            {"type": "truckdisable", "fields": {"showobject": []}}]}]})",
         "scenes/s.json", "/objects/0/components/0", "truckdisable.showobject is required"},
        {R"({"objects": [{"name": "Spawn", "components": [{"type": "aispawner"}]}]})",
         "scenes/s.json", "/objects/0/components/0",
         "aispawner.circuit is required but was left empty: the circuit the spawned car"},
        // A placed copy of a truck whose route was never wired in.
        {R"({"objects": [{"template": "@templates/traffic/boxtruck.json", "name": "Truck"}]})",
         "scenes/s.json", "/objects/0/fields/carsmanager", "carsmanager.waypoints is required"},
        // A template copied at run time gets nothing from a scene: its own file is at fault.
        {R"({"objects": [{"id": "c", "name": "Route", "components": [{"type": "WaypointCircuit"}]},
            {"name": "Spawner", "components": [{"type": "aispawner", "fields":
            {"circuit": "#c/WaypointCircuit", "aicars": ["@templates/traffic/boxtruck.json"]}}]}]})",
         "templates/traffic/boxtruck.json", "/root/components/5",
         "carsmanager.waypoints is required but was left empty: the route"},
        {R"({"objects": [{"id": "c", "name": "Route", "components": [{"type": "WaypointCircuit"}]},
            {"name": "Spawner", "components": [{"type": "aispawner", "fields":
            {"circuit": "#c/WaypointCircuit", "aicars": ["@templates/driverless.json"]}}]}]})",
         "templates/driverless.json", "/root/components/0",
         "CarAIControl.m_CarController is required but was left empty: the car's controller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new engine for each case, because they all store their scene under the same path. It
        // runs over the game's own assets, since some cases use the real box truck template.
        test::TestEngine t(DUSTRUN_DEFAULT_ASSETS);
        // Only the last case refers to this template. Its CarAIControl has no controller, and the
        // error has to name this file and not the scene that points to it.
        t.engine->assets().AddText(
            "templates/driverless.json",
            R"({"root": {"name": "Car", "components": [{"type": "CarAIControl"}]}})");
        t.engine->assets().AddText("scenes/s.json", c.scene);
        // Only DataError is caught, so an exception of another type ends the whole test as a
        // failure and the remaining cases do not run.
        try {
            SceneLoader::LoadFile(*t.engine, "scenes/s.json", 1);
            // Reached only when the load throws nothing. The failure is recorded without leaving
            // the loop, so the later cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.pointer(), c.pointer);
            // find gives npos when the expected words are absent, and the full reason is then
            // printed to show what was reported instead.
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
    }
}

// The counterpart to the box truck cases above: the template that fails when it is placed without
// a route, or handed to a spawner, has to pass when it is checked by itself, because a placement
// can still supply the route. Without this, a stricter check could reject every template that
// depends on its scene.
TEST(AiWiring, TemplatesAloneNeedNotCarryTheRouteTheirPlacementGives) {
    test::TestEngine t(DUSTRUN_DEFAULT_ASSETS);
    EXPECT_NO_THROW(SceneLoader::ValidateTemplate(
        *t.engine, t.engine->assets().GetTemplate("templates/traffic/boxtruck.json"), false));
}

}  // namespace
}  // namespace dustrun
