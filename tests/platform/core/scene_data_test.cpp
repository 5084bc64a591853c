// Reflection and the scene/template loader: fields from data, references, errors at load.
#include <gtest/gtest.h>

#include <array>

#include "support/test_engine.h"

namespace dustrun {
namespace {

enum class Drive { Front = 0, Rear = 1, All = 2 };
// A plain record nested in a component. Its members have non-zero defaults, so a test can tell a
// member that was left out of the data from one that was set to zero.
struct Curve {
    float slip = 0.4f;
    float value = 1.0f;
};

// Carries one field of each kind the loader is tested with. The defaults differ from the values in
// the test data, such as count 3 against 7 and drive All against Rear, so a field that was
// silently not loaded shows up.
class Gadget : public Component {
  public:
    bool flag = false;
    int count = 3;
    float speed = 1.5f;  // m/s
    std::string label = "none";
    Vec3 offset{0.0f};
    Quat turn{1, 0, 0, 0};
    Drive drive = Drive::All;
    Curve curve;
    SceneObject* target = nullptr;
    Gadget* buddy = nullptr;
    TemplateRef spawn = nullptr;
    std::vector<TemplateRef> spawns;
    std::array<Gadget*, 2> pair{nullptr, nullptr};
    std::vector<float> steps;
    CallList onUse;
    // Filled in by Poke and Name, the two methods that call lists reach by name: one without an
    // argument and one taking text.
    int calls = 0;
    std::string lastArg;
    void Poke() { ++calls; }
    void Name(std::string s) { lastArg = s; }
    // Registered as a property: it is computed from speed and has no storage of its own, so it can
    // be read as data like a field.
    float Doubled() const { return speed * 2; }
};

// A derived type reaches its base's fields and methods through its own name.
class Gizmo : public Gadget {
  public:
    float extra = 0;
};

// Runs before each test but registers once per process, as the registry is global. The names given
// here are the ones scene data uses, not the C++ names.
void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = TypeRegistry::Global();
    r.AddEnum<Drive>("TestDrive", {{"Front", 0}, {"Rear", 1}, {"All", 2}});
    r.AddRecord<Curve>("TestCurve").Field("slip", &Curve::slip).Field("value", &Curve::value);
    // The limits on count (0 to 1000) and on steps (-10 to 10, at most 4 entries) are what several
    // rows of the bad-data test run into; change them together.
    r.AddComponentType<Gadget>("TestGadget")
        .Field("flag", &Gadget::flag)
        .Field("count", &Gadget::count, {0, 1000})
        .Field("speed", &Gadget::speed)
        .Field("label", &Gadget::label)
        .Field("offset", &Gadget::offset)
        .Field("turn", &Gadget::turn)
        .Field("drive", &Gadget::drive)
        .Field("curve", &Gadget::curve)
        .Field("target", &Gadget::target)
        .Field("buddy", &Gadget::buddy)
        .Field("spawn", &Gadget::spawn)
        .Field("spawns", &Gadget::spawns)
        .Field("pair", &Gadget::pair)
        .Field("steps", &Gadget::steps, {.min = -10, .max = 10, .maxCount = 4})
        .Field("onUse", &Gadget::onUse)
        .Method("Poke", &Gadget::Poke)
        .Method("Name", &Gadget::Name)
        .Property("Doubled", &Gadget::Doubled);
    // Inherit makes the fields, methods and properties registered for Gadget available under
    // TestGizmo, so only the new field has to be listed.
    r.AddComponentType<Gizmo>("TestGizmo").Inherit<Gadget>().Field("extra", &Gizmo::extra);
}

class SceneData : public ::testing::Test {
  protected:
    void SetUp() override {
        Register();
        // A template whose root refers to itself by id and whose child has a gadget of its own.
        // Tests use the first to check that references stay within each copy, and the second to
        // check that overrides can reach a child. It is written for each test because each fixture
        // has its own engine.
        t.WriteAsset("templates/thing.json",
                     R"({"root": {"id": "me", "name": "Thing", "components": [
            {"type": "TestGadget", "fields": {"target": "#me", "label": "from template"}}],
            "children": [{"name": "Part", "components": [{"type": "TestGadget"}]}]}})");
    }
    test::TestEngine t;
};

// Loads one object with nearly each kind of field set, checks the values in the C++ object, then
// reads some back as data.
TEST_F(SceneData, FieldsOfEveryKindLoadFromData) {
    // A refers to B, which comes later in the file, so references can be resolved only after all
    // the objects exist. The curve sets just one of its two members.
    t.WriteAsset("scenes/s.json", R"({"objects": [
      {"id": "a", "name": "A", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "TestGadget", "fields": {
         "flag": true, "count": 7, "speed": 0.1, "label": "hi", "offset": [1, 0, -1], "turn": [0, 0, 45],
         "drive": "Rear", "curve": {"value": 0.5}, "target": "#b", "buddy": "#b/TestGadget",
         "spawn": "@templates/thing.json", "pair": ["#b", null], "steps": [0.5, 1.5],
         "onUse": [{"target": "#b/TestGadget", "method": "Name", "arg": "clicked"}]}}]},
      {"id": "b", "name": "B", "active": false, "components": [{"type": "TestGadget"}]}]})");
    auto scene = t.LoadScene("scenes/s.json");
    auto* a = scene->Find("A")->Find<Gadget>();
    auto* b = scene->Find("B")->Find<Gadget>();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->count, 7);
    EXPECT_FLOAT_EQ(a->speed, 0.1f);
    EXPECT_EQ(a->label, "hi");
    EXPECT_EQ(a->drive, Drive::Rear);
    EXPECT_FLOAT_EQ(a->curve.value, 0.5f);
    EXPECT_FLOAT_EQ(a->curve.slip, 0.4f) << "members not in the data keep their defaults";
    EXPECT_EQ(a->target, &b->object());
    EXPECT_EQ(a->buddy, b);
    // The data says just "#b" here: for a field of component type, an object's id is enough to
    // find the component on it. The buddy field names the type as well.
    EXPECT_EQ(a->pair[0], b);
    EXPECT_EQ(a->pair[1], nullptr);
    ASSERT_NE(a->spawn, nullptr);
    EXPECT_EQ(a->steps, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(a->object().tag, "Player");
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-5) << "yaw 90 turns +z toward +x";
    EXPECT_FALSE(scene->Find("B")->active());
    ASSERT_EQ(a->onUse.size(), 1u);
    // Runs the call loaded from data: the target, the method name and the argument were bound at
    // load. B being inactive does not stop it.
    a->onUse[0].Invoke();
    EXPECT_EQ(b->lastArg, "clicked");

    // Written back as data, values read as they were given.
    const TypeInfo& type = a->type();
    // An enum is written by its registered name, not its number.
    EXPECT_EQ(type.FindField("drive")->write(a), "Rear");
    // A component reference is written as the object's name and the component's type, which is not
    // the "#id" form it was loaded from.
    EXPECT_EQ(type.FindField("buddy")->write(a), "B:TestGadget");
    // The property is found through the same lookup as fields; speed 0.1 gives 0.2.
    EXPECT_FLOAT_EQ(type.FindField("Doubled")->write(a).get<float>(), 0.2f);
    // A rotation is written as Euler degrees [x, y, z], so index 2 is the 45 degrees around z.
    EXPECT_NEAR(type.FindField("turn")->write(a)[2].get<float>(), 45.0f, 1e-3);
}

// Sets an inherited field and a new one side by side, and binds an inherited method through the
// derived type's name.
TEST_F(SceneData, DerivedTypesInheritRegisteredFieldsAndMethods) {
    t.WriteAsset("scenes/s.json", R"({"objects": [{"id": "g", "name": "G", "components": [
      {"type": "TestGizmo", "fields": {"count": 4, "extra": 2, "onUse": [{"target": "#g/TestGizmo", "method": "Poke"}]}}]}]})");
    auto scene = t.LoadScene("scenes/s.json");
    auto* g = scene->Find("G")->Find<Gizmo>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 4);
    EXPECT_FLOAT_EQ(g->extra, 2);
    g->onUse[0].Invoke();
    EXPECT_EQ(g->calls, 1);
    // Speed is not in the data, so it keeps its default of 1.5 and the inherited property gives 3.
    EXPECT_FLOAT_EQ(g->type().FindField("Doubled")->write(g).get<float>(), 3.0f);
}

// Places the same template once from scene data and once from code; the self reference in it must
// point to a different object each time.
TEST_F(SceneData, TemplatesCopyWithTheirOwnReferences) {
    // Overrides are keyed by component type for the root and by "child:type" for objects below it.
    // They are laid over the template's own fields: count becomes 9 while label keeps the
    // template's text.
    t.WriteAsset("scenes/s.json", R"({"objects": [
      {"template": "@templates/thing.json", "name": "First", "fields": {"TestGadget": {"count": 9}, "Part:TestGadget": {"label": "p"}}}]})");
    auto scene = t.LoadScene("scenes/s.json");
    auto* first = scene->Find("First")->Find<Gadget>();
    EXPECT_EQ(first->label, "from template");
    EXPECT_EQ(first->count, 9);
    EXPECT_EQ(scene->Find("First/Part")->Find<Gadget>()->label, "p");
    EXPECT_EQ(first->target, &first->object()) << "a template's #id points into its copy";

    const Template& tmpl = t.engine->assets().GetTemplate("@templates/thing.json");
    SceneObject* copy = scene->Clone(tmpl, Vec3(5, 0, 0), EulerDegrees(Vec3(0, 180, 0)));
    // Must be this copy's own object, neither the template nor the "First" placed before it.
    EXPECT_EQ(copy->Find<Gadget>()->target, copy);
    EXPECT_NEAR(copy->transform().position().x, 5.0f, 1e-5);
    // A yaw of 180 degrees turns forward from +z to -z.
    EXPECT_NEAR(copy->transform().forward().z, -1.0f, 1e-5);
    EXPECT_EQ(copy->Find<Gadget>()->label, "from template") << "fields are set before Init";
}

// An object with `levels` of single children; the innermost places `tmpl` when given.
std::string Nested(int levels, const std::string& tmpl) {
    // With no template the innermost object is empty. Nested(2, "") gives {"children":
    // [{"children": [{}]}]}: two wrapping objects around the innermost one.
    std::string inner = tmpl.empty() ? "{}" : R"({"template": ")" + tmpl + R"("})";
    for (int i = 0; i < levels; ++i) inner = R"({"children": [)" + inner + "]}";
    return inner;
}

// One broken scene and where its error must be reported. The file has to match exactly; pointer
// and reason are parts to be found in the real ones, so an empty pointer accepts any place.
struct BadData {
    std::string scene;
    const char* file;
    const char* pointer;
    const char* reason;
};

// Each row is loaded on its own and must throw a DataError that leads the author of the data to
// the spot: the right file, the JSON pointer inside it and a readable reason.
TEST_F(SceneData, BadDataFailsAtLoadWithFilePointerAndReason) {
    t.WriteAsset("templates/broken.json",
                 R"({"root": {"components": [{"type": "TestGadget", "fields": {"count": "x"}}]}})");
    // The number rows fail at different limits. 1e400 is too large even for a double; 1e39 fits a
    // double but not a float, which ends near 3.4e38; 3e9 is beyond a 32-bit int; 5000 is a valid
    // int outside the range registered for count. In the nesting row, each of the 40 levels adds
    // an object and an array, so the JSON is over 80 deep and goes past 64 within a single file.
    const BadData cases[] = {
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "scenes/bad.json",
         "/objects/0/components/0/type", "unknown component type \"Nope\""},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"speed": "fast"}}]}]})",
         "scenes/bad.json", "/objects/0/components/0/fields/speed", "expected a number"},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"colour": 1}}]}]})",
         "scenes/bad.json", "/objects/0/components/0/fields/colour", "has no field"},
        {R"({"objects": [{"children": [{"components": [{"type": "TestGadget", "fields": {"target": "#ghost"}}]}]}]})",
         "scenes/bad.json", "/objects/0/children/0/components/0/fields/target",
         "no object with id \"ghost\""},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"drive": "Sideways"}}]}]})",
         "scenes/bad.json", "/fields/drive", "expected one of Front, Rear, All"},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"pair": ["#a", "#a", "#a"]}}]}]})",
         "scenes/bad.json", "/fields/pair", "at most 2"},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"steps": [1, "x"]}}]}]})",
         "scenes/bad.json", "/fields/steps/1", "expected a number"},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"onUse": [{"target": "#o/TestGadget", "method": "Fly"}]}}]}], "comment": ""})",
         "scenes/bad.json", "/fields/onUse/0/", "no object with id"},
        {R"({"objects": [{"id": "o", "components": [{"type": "TestGadget", "fields": {"onUse": [{"target": "#o/TestGadget", "method": "Fly"}]}}]}]})",
         "scenes/bad.json", "/fields/onUse/0/method", "has no method \"Fly\""},
        {R"({"objects": [{"template": "@templates/broken.json"}]})", "templates/broken.json",
         "/root/components/0/fields/count", "expected a whole number"},
        {R"({"objects": [{"template": "@templates/missing.json"}]})", "scenes/bad.json",
         "/objects/0/template", "file not found"},
        {R"({"objects": [{"nmae": "typo"}]})", "scenes/bad.json", "/objects/0/nmae", "unknown key"},
        {R"({"objects": [{"position": [1, 2]}]})", "scenes/bad.json", "/objects/0/position",
         "expected [x, y, z]"},
        {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "scenes/bad.json", "/objects/1/id",
         "used twice"},
        {R"({"objects": [ )", "scenes/bad.json", "", "malformed JSON"},
        // Numbers must fit their field's type and range.
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"speed": 1e400}}]}]})",
         "scenes/bad.json", "/objects/0/components/0/fields/speed", "number overflow"},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"speed": 1e39}}]}]})",
         "scenes/bad.json", "/objects/0/components/0/fields/speed", "32-bit float range"},
        {R"({"objects": [{"position": [0, -1e40, 0]}]})", "scenes/bad.json",
         "/objects/0/position/1", "32-bit float range"},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"count": 3e9}}]}]})",
         "scenes/bad.json", "/fields/count", "whole number from"},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"count": 5000}}]}]})",
         "scenes/bad.json", "/fields/count", "from 0 to 1000, found 5000"},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"steps": [1, 20]}}]}]})",
         "scenes/bad.json", "/fields/steps/1", "from -10 to 10"},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"steps": [1, 2, 3, 4, 5]}}]}]})",
         "scenes/bad.json", "/fields/steps", "at most 4 entries"},
        {R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"drive": 7}}]}]})",
         "scenes/bad.json", "/fields/drive", "expected one of"},
        // Physical fields carry their own ranges.
        {R"({"objects": [{"components": [{"type": "Terrain", "fields": {"resolution": 100000}}]}]})",
         "scenes/bad.json", "/fields/resolution", "from 2 to 1025"},
        {R"({"objects": [{"components": [{"type": "Rigidbody", "fields": {"mass": 3e38}}]}]})",
         "scenes/bad.json", "/fields/mass", "from 0.001 to 1000000"},
        {R"({"objects": [{"components": [{"type": "Wheel", "fields": {"wheelDampingRate": 2.5e29}}]}]})",
         "scenes/bad.json", "/fields/wheelDampingRate", "from 0 to 10000"},
        // Names are text.
        {R"({"name": 5, "objects": []})", "scenes/bad.json", "/name", "expected a text"},
        {R"({"objects": [{"name": ["x"]}]})", "scenes/bad.json", "/objects/0/name",
         "expected a string"},
        // Templates may not include themselves, directly or through others.
        {R"({"objects": [{"template": "@templates/self.json"}]})", "templates/self.json",
         "/root/template", "includes itself: @templates/self.json -> @templates/self.json"},
        {R"({"objects": [{"template": "@templates/a.json"}]})", "templates/a.json",
         "/root/children/0/template",
         "@templates/b.json -> @templates/a.json -> @templates/b.json"},
        // Nesting is bounded within a file and through template copies.
        {R"({"objects": [)" + Nested(40, "") + "]}", "scenes/bad.json", "/objects/0/children/0",
         "nested deeper than 64 levels"},
        {R"({"objects": [{"template": "@templates/deep0.json"}]})", "templates/deep2.json",
         "/root/children/0", "objects nest deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new engine and asset folder for each row, so nothing loaded or left half loaded by one
        // row can change the outcome of the next.
        test::TestEngine fresh;
        fresh.dir.Write(
            "assets/templates/broken.json",
            R"({"root": {"components": [{"type": "TestGadget", "fields": {"count": "x"}}]}})");
        fresh.WriteAsset("templates/self.json",
                         R"({"root": {"template": "@templates/self.json"}})");
        // a places b below its root and b's root is a again. The row expects the report from
        // a.json, where b is asked for a second time and the chain closes.
        fresh.WriteAsset("templates/a.json",
                         R"({"root": {"children": [{"template": "@templates/b.json"}]}})");
        fresh.WriteAsset("templates/b.json", R"({"root": {"template": "@templates/a.json"}})");
        // deep0 places deep1, which places deep2, each with 25 levels. No file alone reaches 64,
        // as 25 levels are about 52 deep in JSON, and the first two together give only 50 levels
        // of objects; the third would make 75, so the error must come from deep2.
        for (int i = 0; i < 3; ++i)
            fresh.WriteAsset(
                "templates/deep" + std::to_string(i) + ".json",
                R"({"root": )" +
                    Nested(25, i < 2 ? "@templates/deep" + std::to_string(i + 1) + ".json" : "") +
                    "}");
        fresh.WriteAsset("scenes/bad.json", c.scene);
        try {
            SceneLoader::LoadFile(*fresh.engine, "scenes/bad.json", 1);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test too.
            ADD_FAILURE() << "loaded bad data";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), c.file) << e.Describe();
            EXPECT_NE(e.pointer().find(c.pointer), std::string::npos) << e.Describe();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.Describe();
        }
    }
}

// Reaches the same broken template in four ways: placed by an object, placed by another template,
// named in a template field and listed in a vector of them. File and pointer must be the same each
// time, with nothing of the route taken in front of "/root".
TEST_F(SceneData, AnErrorInsideATemplateIsPointedFromThatTemplatesRoot) {
    t.WriteAsset("templates/broken.json",
                 R"({"root": {"components": [{"type": "TestGadget", "fields": {"count": "x"}}]}})");
    t.WriteAsset("templates/outer.json",
                 R"({"root": {"children": [{"template": "@templates/broken.json"}]}})");
    const std::string uses[] = {
        R"({"objects": [{"template": "@templates/broken.json"}]})",
        R"({"objects": [{"template": "@templates/outer.json"}]})",
        R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"spawn": "@templates/broken.json"}}]}]})",
        R"({"objects": [{"components": [{"type": "TestGadget", "fields": {"spawns": ["@templates/thing.json", "@templates/broken.json"]}}]}]})",
    };
    int n = 0;
    for (const std::string& scene : uses) {
        SCOPED_TRACE(scene);
        // The engine is shared by the four scenes here, so each gets a file of its own, uses1 to
        // uses4.
        const std::string file = "scenes/uses" + std::to_string(++n) + ".json";
        t.WriteAsset(file, scene);
        try {
            SceneLoader::LoadFile(*t.engine, file, 1);
            ADD_FAILURE() << "loaded a broken template";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "templates/broken.json") << e.Describe();
            EXPECT_EQ(e.pointer(), "/root/components/0/fields/count") << e.Describe();
        }
    }
}

// Load only asks for a switch, which the next Tick carries out at its end; LoadNow switches before
// it returns.
TEST_F(SceneData, SceneSwitchHappensAtTheEndOfTheFrameAndRestartsTheGameClock) {
    // Scenes are known by index, and the indexes may have gaps. There is no 7, which the failing
    // load at the end depends on.
    t.WriteAsset("build.json", R"({"scenes": {"0": "scenes/a.json", "2": "scenes/b.json"}})");
    t.WriteAsset("scenes/a.json", R"({"objects": [{"name": "InA"}]})");
    t.WriteAsset("scenes/b.json", R"({"objects": [{"name": "InB"}]})");
    SceneManager& scenes = t.engine->scenes();
    scenes.LoadNow(0);
    // Moves the scale away from its default so that its return to 1 after the switch can be seen;
    // the Tick does the same for the time.
    t.engine->time().timeScale = 0.3f;
    t.engine->Tick(0.5f);
    EXPECT_GT(t.engine->time().time, 0.0);
    scenes.Load(2);
    EXPECT_EQ(scenes.activeIndex(), 0) << "the switch waits for the end of a frame";
    t.engine->Tick(0.5f);
    EXPECT_EQ(scenes.activeIndex(), 2);
    // Exactly zero although a 0.5 s Tick has just run: that frame belonged to the old scene, and
    // the clock restarts after it.
    EXPECT_EQ(t.engine->time().time, 0.0);
    EXPECT_EQ(t.engine->time().timeScale, 1.0f);
    EXPECT_NE(scenes.current()->Find("InB"), nullptr);
    // The index is looked up before the running scene is given up, so the throw leaves scene 2
    // active.
    EXPECT_THROW(scenes.LoadNow(7), DataError);
    EXPECT_EQ(scenes.activeIndex(), 2) << "a failed load keeps the running scene";
}

}  // namespace
}  // namespace dustrun
