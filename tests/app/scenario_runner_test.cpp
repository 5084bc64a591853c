// The scenario runner on the demo scene and on small scenes of its own.
#include "app/scenario_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/test_engine.h"

namespace dustrun {
namespace {

struct Result {
    int code;
    std::string out, err;
    std::string LastLine() const {
        auto end = out.find_last_not_of('\n');
        auto start = out.rfind('\n', end);
        return out.substr(start == std::string::npos ? 0 : start + 1,
                          end - (start == std::string::npos ? 0 : start + 1) + 1);
    }
};

class Scenario : public ::testing::Test {
  protected:
    Result Run(const std::string& script, std::filesystem::path assets = DUSTRUN_DEFAULT_ASSETS) {
        dir.Write("s.json", script);
        ScenarioOptions o;
        o.file = dir.path() / "s.json";
        o.assets = assets;
        o.saveFolder = dir.path() / "saves";
        std::ostringstream out, err;
        int code = RunScenario(o, out, err);
        return {code, out.str(), err.str()};
    }
    test::TempDir dir;
};

TEST_F(Scenario, PassesAndFailsWithTheStepAndWhatWasFound) {
    auto ok = Run(
        R"({"steps": [{"click": "Canvas/Button"}, {"expect": {"text": "Canvas/Label", "equals": "Clicked 1 time"}}]})");
    EXPECT_EQ(ok.code, 0) << ok.out << ok.err;
    EXPECT_EQ(ok.LastLine(), "scenario passed: 2 steps");

    auto held = Run(R"({"steps": [{"hold": "Canvas/Button", "seconds": 0.5},
        {"expect": {"field": "Canvas/Button:Button.pressed", "equals": false}},
        {"hold": {"key": "w"}, "seconds": 0.1}]})");
    EXPECT_EQ(held.code, 0) << held.out;

    auto bad = Run(
        R"({"steps": [{"wait": 0.5}, {"expect": {"text": "Canvas/Label", "equals": "Something else"}}, {"wait": 1}]})");
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.LastLine(),
              "scenario failed at step 2: expected text of Canvas/Label = \"Something else\", "
              "found \"Not clicked yet\"");
}

TEST_F(Scenario, ObjectsPoseAndActiveFlagAreReachable) {
    auto r = Run(R"({"steps": [
        {"set": {"field": "Ball:Transform.position", "value": [1, 2, 3]}},
        {"expect": {"field": "Ball:Transform.position", "equals": [1, 2, 3]}},
        {"expect": {"field": "Ball:Transform.position[2]", "equals": 3}},
        {"set": {"field": "Ball:Transform.localScale[1]", "value": 4}},
        {"expect": {"field": "Ball:Transform.localScale", "equals": [1, 4, 1]}},
        {"set": {"field": "Platform:Transform.rotation", "value": [0, 90, 0]}},
        {"expect": {"field": "Platform:Transform.forward", "equals": [1, 0, 0]}},
        {"set": {"field": "Canvas/Button:SceneObject.active", "value": false}},
        {"expect": {"active": "Canvas/Button", "equals": false}},
        {"expect": {"field": "Canvas/Button/Caption:SceneObject.activeInHierarchy", "equals": false}}]})");
    EXPECT_EQ(r.code, 0) << r.out;
    auto bad =
        Run(R"({"steps": [{"set": {"field": "Ball:Transform.forward", "value": [0, 0, 1]}}]})");
    EXPECT_NE(bad.LastLine().find("Transform.forward cannot be set"), std::string::npos)
        << bad.LastLine();
}

TEST_F(Scenario, UnknownPathsAndMethodsFailWithAClearMessage) {
    struct Case {
        const char* step;
        const char* message;
    } cases[] = {
        {R"({"click": "Canvas/Nothing"})", "no object \"Canvas/Nothing\""},
        {R"({"call": "Canvas/Counter:ClickCounter.Fly"})", "ClickCounter has no method \"Fly\""},
        {R"({"call": "Canvas/Counter:Wheel.Clicked"})", "has no Wheel"},
        {R"({"expect": {"field": "Platform:Turner.speed", "equals": 1}})",
         "Turner has no field or value \"speed\""},
        {R"({"set": {"field": "Canvas/Counter:ClickCounter.clicks", "value": 3}})", "is read-only"},
        {R"({"teleport": 1})", "unknown step"},
        {R"({"steering-wheel": "Canvas/Button", "angle": 90})", "has no SteeringWheel"},
        {R"({"hold": "Canvas/Ghost", "seconds": 1})", "no object \"Canvas/Ghost\""},
        {R"({"expect": {"field": "Ball:Transform.position[3]", "equals": 0}})",
         "index 3 is out of range"},
        {R"({"set": {"field": "Ball:Transform.position[x]", "value": 0}})",
         "malformed path segment \"position[x]\""},
    };
    for (auto& c : cases) {
        auto r = Run(std::string(R"({"steps": [)") + c.step + "]}");
        EXPECT_EQ(r.code, 1) << c.step;
        EXPECT_NE(r.LastLine().find(c.message), std::string::npos) << r.LastLine();
    }
}

TEST_F(Scenario, StartsFromGivenSaveFilesAndChecksKeysAndTheClock) {
    auto r = Run(R"({"clock": "2026-03-01T09:00:00+05:30",
        "files": {"money": "460000.0", "conmode": "\"Tilt\""},
        "steps": [
          {"expect": {"save": "money", "equals": "460000.0"}},
          {"expect": {"save": "money", "float": 460000}},
          {"expect": {"save": "conmode", "string": "Tilt"}},
          {"expect": {"save": "mode", "missing": true}},
          {"clock": "+30h"},
          {"expect": {"save": "money", "min": 1, "float": 460000}}
        ]})");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    auto refused = Run(R"({"files": {"../escape": "1"}, "steps": []})");
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("/files/../escape"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape"));
}

TEST_F(Scenario, MalformedScriptsAndSceneDataExitWithTwo) {
    EXPECT_EQ(Run("{").code, 2);
    EXPECT_EQ(Run(R"({"steps": 3})").code, 2);
    EXPECT_EQ(Run(R"({"stpes": []})").code, 2);
    test::TempDir assets;
    assets.Write("build.json", R"({"scenes": {"0": "scenes/x.json"}})");
    assets.Write("scenes/x.json", R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})");
    auto r = Run(R"({"steps": []})", assets.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("scenes/x.json: /objects/0/components/0/type: unknown component type"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace dustrun
