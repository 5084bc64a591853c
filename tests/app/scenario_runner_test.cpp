// The scenario runner on the demo scene (build index 8) and on small scenes of its own.
#include "app/scenario_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <sstream>
#include <thread>

#include "support/test_engine.h"

namespace dustrun {
namespace {

// What one scenario run gave back: its exit code and the text of both streams. In these tests 0
// means passed, 1 that a step failed while running, and 2 that the script or its data could not be
// used.
struct Result {
    int code;
    std::string out, err;
    // The verdict is the last line of the output. Trailing newlines are skipped first, then the
    // newline before the text is looked for: in "a\nb\n" the text ends at 2 and the newline is at
    // 1, so one character from 2 on gives "b". Without an earlier newline the line starts at 0.
    // For empty output end is npos, the length wraps round to 0 and the result is empty.
    std::string LastLine() const {
        auto end = out.find_last_not_of('\n');
        auto start = out.rfind('\n', end);
        return out.substr(start == std::string::npos ? 0 : start + 1,
                          end - (start == std::string::npos ? 0 : start + 1) + 1);
    }
};

class Scenario : public ::testing::Test {
  protected:
    // Writes the script to the test's folder and runs it in this process. Calls within one test
    // share that folder, so fixtures and a "saves" entry placed there beforehand are seen by the
    // run.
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
        R"({"scene": 8, "steps": [{"click": "Canvas/Button"}, {"expect": {"text": "Canvas/Label", "equals": "Clicked 1 time"}}]})");
    EXPECT_EQ(ok.code, 0) << ok.out << ok.err;
    EXPECT_EQ(ok.LastLine(), "scenario passed: 2 steps");

    // The hold is over when its seconds are, so the next step already finds the button released.
    // The last step holds a key instead of an object.
    auto held = Run(R"({"scene": 8, "steps": [{"hold": "Canvas/Button", "seconds": 0.5},
        {"expect": {"field": "Canvas/Button:Button.pressed", "equals": false}},
        {"hold": {"key": "w"}, "seconds": 0.1}]})");
    EXPECT_EQ(held.code, 0) << held.out;

    // Steps count from 1, so the failing check after the wait is step 2. The label still has its
    // first text, which shows that clicks from the earlier runs did not carry over.
    auto bad = Run(
        R"({"scene": 8, "steps": [{"wait": 0.5}, {"expect": {"text": "Canvas/Label", "equals": "Something else"}}, {"wait": 1}]})");
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.LastLine(),
              "scenario failed at step 2: expected text of Canvas/Label = \"Something else\", "
              "found \"Not clicked yet\"");
}

TEST_F(Scenario, ObjectsPoseAndActiveFlagAreReachable) {
    // Indices start at 0, so position[2] is z, and setting localScale[1] must leave x and z at 1.
    // Angles are in degrees: 90 about the y axis turns forward from [0, 0, 1] to [1, 0, 0]. The
    // caption is never switched off itself; it goes inactive in the hierarchy because its parent
    // button does.
    auto r = Run(R"({"scene": 8, "steps": [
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
    // The direction follows from the rotation: it can be read, as above, but a script that sets it
    // has to be told so.
    auto bad = Run(
        R"({"scene": 8, "steps": [{"set": {"field": "Ball:Transform.forward", "value": [0, 0, 1]}}]})");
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
        // Each step gets a script of its own, because the first failure would hide those after it.
        auto r = Run(std::string(R"({"scene": 8, "steps": [)") + c.step + "]}");
        // The code is 1 and not 2: these scripts are well formed, and what is wrong shows only
        // against the loaded scene.
        EXPECT_EQ(r.code, 1) << c.step;
        EXPECT_NE(r.LastLine().find(c.message), std::string::npos) << r.LastLine();
    }
}

TEST_F(Scenario, StartsFromGivenSaveFilesAndChecksKeysAndTheClock) {
    // The files are given as the raw text on disk, hence the quotes inside the value of conmode. A
    // check with "equals" compares that text, while "float" and "string" compare the value read
    // from it. Moving the clock on by 30 hours must leave the saves alone.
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
    // The place is a JSON pointer, in which a slash within a key is written ~1, so "../escape"
    // appears as "..~1escape".
    EXPECT_NE(refused.err.find("/files/..~1escape"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape"));
}

TEST_F(Scenario, StartsFromAProfileFixtureThatItsFilesOverride) {
    // Fixtures are looked up by name in the profiles folder beside the script.
    dir.Write("profiles/rich.json", R"({"comment": "two keys",
        "files": {"money": "460000.0", "conmode": "\"Tilt\""}})");
    // The script's own files win key by key: money is replaced, while conmode still comes from the
    // profile.
    auto r = Run(R"({"profile": "rich", "files": {"money": "5.0"}, "steps": [
          {"expect": {"save": "money", "equals": "5.0"}},
          {"expect": {"save": "conmode", "string": "Tilt"}}]})");
    EXPECT_EQ(r.code, 0) << r.out << r.err;

    dir.Write("profiles/badkey.json", R"({"files": {"../escape": "1"}})");
    dir.Write("profiles/notext.json", R"({"files": {"money": 5}})");
    dir.Write("profiles/typo.json", R"({"fils": {}})");
    // A valid fixture one level above the profiles folder, so "../outside" can only be refused for
    // its name and not because nothing is there.
    dir.Write("outside.json", R"({"files": {"money": "1.0"}})");
    struct Case {
        const char* profile;
        const char* message;
    } cases[] = {
        {R"("missing")", "/profile: no profile fixture \"missing\""},
        {R"("../outside")", "/profile: expected a profile name of letters"},
        {R"(3)", "/profile: expected the name of a profile fixture"},
        {R"("badkey")", "badkey.json: /files/..~1escape"},
        {R"("notext")", "notext.json: /files/money: expected the file's text"},
        {R"("typo")", "typo.json: /fils: unknown key"},
    };
    for (const Case& c : cases) {
        // The profile is inserted as raw JSON, which lets the table hold a number as well as
        // names. A bad name is reported at /profile, a bad fixture by its file name and the place
        // inside it.
        auto bad = Run(std::string(R"({"profile": )") + c.profile + R"(, "steps": []})");
        EXPECT_EQ(bad.code, 2) << c.profile;
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << c.profile << ": " << bad.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape"));
}

TEST_F(Scenario, MalformedScriptsAndSceneDataExitWithTwo) {
    // Unclosed JSON, steps that are no list, and a misspelt key; an ignored typo would let a
    // script pass without running its steps.
    EXPECT_EQ(Run("{").code, 2);
    EXPECT_EQ(Run(R"({"steps": 3})").code, 2);
    EXPECT_EQ(Run(R"({"stpes": []})").code, 2);
    // The script names no scene, so the one at index 0 is loaded. Broken scene data gives 2 like a
    // broken script, and the message leads from the file to the component.
    test::TempDir assets;
    assets.Write("build.json", R"({"scenes": {"0": "scenes/x.json"}})");
    assets.Write("scenes/x.json", R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})");
    auto r = Run(R"({"steps": []})", assets.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("scenes/x.json: /objects/0/components/0/type: unknown component type"),
              std::string::npos)
        << r.err;
}

// A scenario stopped by SIGTERM (or Ctrl-C) still removes its temporary profile, found under
// one parent folder.
TEST_F(Scenario, ASignalStopsTheRunAndRemovesItsTemporaryProfile) {
    dir.Write("long.json", R"({"steps": [{"wait": 3600}]})");
    const std::string tmp = (dir.path() / "tmp").string();
    std::filesystem::create_directories(tmp);
    const auto parent = std::filesystem::path(tmp) / "dustrun-scenarios";
    // These strings are built before the fork, so the child has little to do before it becomes the
    // real program.
    const std::string file = (dir.path() / "long.json").string();
    const std::string assets = DUSTRUN_DEFAULT_ASSETS;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Set in the child only. It moves the temporary folder into this test's own directory, so
        // profiles of other runs cannot confuse the checks on the parent folder.
        setenv("TMPDIR", tmp.c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        // Only stdout is silenced; errors of the child still show in the test's output.
        dup2(null, 1);
        execl(DUSTRUN_BINARY, DUSTRUN_BINARY, "scenario", file.c_str(), "--assets", assets.c_str(),
              nullptr);
        // Reached only when execl fails. _exit leaves without running the exit handlers or
        // flushing the buffers copied from the test process.
        _exit(127);
    }
    // Wait until the run has made its profile, then stop it.
    bool started = false;
    // Waits at most 200 * 50 ms = 10 s. The error codes keep a folder that is not there yet from
    // throwing.
    for (int i = 0; i < 200 && !started; ++i) {
        std::error_code ec;
        started = std::filesystem::exists(parent, ec) && !std::filesystem::is_empty(parent, ec);
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(started);
    // The folder shows up early in the run; the extra time lets the run get past creating it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A process that SIGTERM kills outright does not count as exited, so this holds only if the
    // run caught the signal and came to its own end.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of cleaning up";
    // The shell's convention for a signal: 128 + 15 = 143.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    // The shared parent may stay; it is the profile inside that has to be gone.
    EXPECT_TRUE(std::filesystem::is_empty(parent));
}

// Reads NaN, as a broken simulation would.
class NanProbe : public Component {
  public:
    float value() const { return std::numeric_limits<float>::quiet_NaN(); }
};

TEST_F(Scenario, OutOfRangeStepsAreUnreadableAndNanFailsEveryCheck) {
    // Nesting this deep could exhaust the stack of anything that walks it by recursion; it must
    // end as an ordinary error with a place.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // These must fail while the script is read, each with the place of the value. 1e300 is a valid
    // double but no usable wait, whereas 1e400 does not fit a double and is already refused as
    // JSON. A scene of 3000000000 is beyond a 32-bit int.
    const std::pair<std::string, std::string> unreadable[] = {
        {R"({"steps": [{"wait": 1e300}]})", "/steps/0/wait"},
        {R"({"steps": [{"wait": -1}]})", "/steps/0/wait"},
        {R"({"steps": [{"frames": -5}]})", "/steps/0/frames"},
        {R"({"steps": [{"frames": 1e18}]})", "/steps/0/frames"},
        {R"({"steps": [{"frames": 1.5}]})", "/steps/0/frames"},
        {R"({"steps": [{"hold": "Canvas/Button", "seconds": 1e12}]})", "/steps/0/seconds"},
        {R"({"steps": [{"clock": "+nanh"}]})", "/steps/0/clock"},
        {R"({"steps": [{"clock": "+1e300d"}]})", "/steps/0/clock"},
        {R"({"steps": [{"clock": "+40000d"}]})", "/steps/0/clock"},
        {R"({"steps": [{"wait": 1e400}]})", "/steps/0/wait: malformed JSON: number overflow"},
        {R"({"steps": [{"expect": {"field": "x", "equals": )" + deep + "}}]}",
         "/steps/0/expect/equals/0/0"},
        {R"({"car": 5, "steps": []})", "/car"},
        {R"({"scene": 3000000000, "steps": []})", "/scene"},
    };
    for (const auto& [script, where] : unreadable) {
        // Shortened because the nested script is over 200000 characters long.
        SCOPED_TRACE(script.substr(0, 80));
        auto r = Run(script);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.err.find(where), std::string::npos) << r.err;
    }

    // A save folder that is a file cannot take the scenario's files.
    dir.Write("saves", "not a folder");
    auto noFolder = Run(R"({"files": {"money": "1.0"}, "steps": []})");
    EXPECT_EQ(noFolder.code, 2);
    EXPECT_NE(noFolder.err.find("/files: cannot create the save folder"), std::string::npos)
        << noFolder.err;
    // The runs below use the same path for their saves, so the file has to make way.
    std::filesystem::remove(dir.path() / "saves");

    // The registry is global, so the type stays known for the rest of the process. It must be
    // added before a scene that names it is loaded.
    TypeRegistry::Global()
        .AddComponentType<NanProbe>("TestNanProbe")
        .Property("value", &NanProbe::value);
    test::TempDir assets;
    assets.Write("build.json", R"({"scenes": {"0": "scenes/x.json"}})");
    assets.Write("scenes/x.json",
                 R"({"objects": [{"name": "P", "components": [{"type": "TestNanProbe"}]}]})");
    // A comparison with NaN is false, so a check that only asks whether the value is below min or
    // above max would let it pass. The last case is a key that cannot exist: it must fail as a bad
    // key and not count as missing.
    const std::pair<std::string, std::string> failing[] = {
        {R"({"field": "P:TestNanProbe.value", "min": 0})", "found NaN"},
        {R"({"field": "P:TestNanProbe.value", "max": 0})", "found NaN"},
        {R"({"field": "P:TestNanProbe.value", "equals": 0})", "expected P:TestNanProbe.value"},
        {R"({"save": "../money", "missing": true})", "the key holds a path separator"},
    };
    for (const auto& [expect, found] : failing) {
        SCOPED_TRACE(expect);
        auto r = Run(R"({"steps": [{"expect": )" + expect + "}]}", assets.path());
        EXPECT_EQ(r.code, 1) << r.out << r.err;
        EXPECT_NE(r.LastLine().find(found), std::string::npos) << r.LastLine();
    }
    // 36000 days are accepted as a step, unlike the 40000 above. Only added to the year 9990 do
    // they go too far, by some 98 years, so this fails while running, with 1 and not 2.
    auto late =
        Run(R"({"clock": "9990-01-01T00:00:00", "steps": [{"clock": "+36000d"}]})", assets.path());
    EXPECT_EQ(late.code, 1);
    EXPECT_NE(late.LastLine().find("within the years 1 to 9999"), std::string::npos)
        << late.LastLine();
}

}  // namespace
}  // namespace dustrun
