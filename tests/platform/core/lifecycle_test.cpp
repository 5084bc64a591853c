// Start order, activation, destroy and the frame's phases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/start_priorities.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// Shared by every probe in a test, so hooks from different objects land in one list and their
// relative order can be compared. The fixture's SetUp empties it; without that, events from an
// earlier test would show up in the next one's expectations.
std::vector<std::string> gEvents;

// Logs every hook it receives as "name:Hook".
class Probe : public Component {
  public:
    std::string label = "probe";
    void Init() override { gEvents.push_back(label + ":Init"); }
    void OnStartRunning() override { gEvents.push_back(label + ":OnStartRunning"); }
    void OnStopRunning() override { gEvents.push_back(label + ":OnStopRunning"); }
    void Start() override { gEvents.push_back(label + ":Start"); }
    // PhysicsStep and Update are counted instead of logged. That keeps gEvents.back() on the last
    // lifecycle hook even after a frame has run updates, which several tests rely on.
    void PhysicsStep() override { ++fixedSteps; }
    void Update() override {
        ++updates;
        lastDelta = scene().time().deltaTime;
    }
    void OnDestroy() override { gEvents.push_back(label + ":OnDestroy"); }
    int fixedSteps = 0, updates = 0;
    // Starts below zero so a recorded delta of exactly 0 from a paused frame can be told from an
    // Update that never ran.
    float lastDelta = -1;
};
// Adds nothing to Probe: the start priority is registered per component type, so each priority
// under test needs a type of its own.
class EarlyProbe : public Probe {};
class LateProbe : public Probe {};

// Creates, during its own Start, an object carrying an early and a default component.
class Spawner : public Component {
  public:
    // The default component is added before the early one, so seeing car-early start first can
    // only come from priority, not from the order of creation. The labels are set after Add
    // returns and are in place by the time Start logs them.
    void Start() override {
        gEvents.push_back("spawner:Start");
        SceneObject* car = scene().CreateObject("car");
        car->Add<Probe>()->label = "car-default";
        car->Add<EarlyProbe>()->label = "car-early";
    }
};

// The type registry is global to the process while SetUp runs once per test, so the static flag
// keeps the types from being added again for the second and later tests.
void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = TypeRegistry::Global();
    r.AddComponentType<Probe>("TestProbe").Field("label", &Probe::label);
    r.AddComponentType<EarlyProbe>("TestEarlyProbe", StartPriority::CarSetup)
        .Field("label", &Probe::label);
    r.AddComponentType<LateProbe>("TestLateProbe", StartPriority::LevelController)
        .Field("label", &Probe::label);
    r.AddComponentType<Spawner>("TestSpawner", StartPriority::Spawner);
}

// GoogleTest builds a new fixture for each test, so each one gets its own engine. Scenes are
// locals of the test body and are gone before the engine member is destroyed.
class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        Register();
        gEvents.clear();
    }
    // Keeps the labels of Start events only, in the order logged. The suffix ":Start" is 6
    // characters long, so "car-early:Start" becomes "car-early"; "probe:OnStartRunning" does not
    // end with it and is skipped.
    std::vector<std::string> Starts() const {
        std::vector<std::string> s;
        for (auto& e : gEvents)
            if (e.ends_with(":Start")) s.push_back(e.substr(0, e.size() - 6));
        return s;
    }
    test::TestEngine t;
};

// The level's component is added first yet must start last, and the spawner's is added second yet
// must start first, so creation order alone cannot pass. "plain" and "car-default" share the
// default priority, and there the one created earlier goes first.
TEST_F(Lifecycle, StartsRunByPriorityAndTakeComponentsCreatedDuringStart) {
    auto scene = t.EmptyScene();
    SceneObject* level = scene->CreateObject("level");
    level->Add<LateProbe>()->label = "level";
    scene->CreateObject("spawner")->Add<Spawner>();
    level->Add<Probe>()->label = "plain";
    // A frame of zero length is enough: starts do not depend on game time passing.
    scene->RunFrame(0.0f);
    // The car's early set-up starts before plain components and before the level controller,
    // although the car did not exist when the queue began.
    EXPECT_EQ(Starts(),
              (std::vector<std::string>{"spawner", "car-early", "plain", "car-default", "level"}));
}

// Follows one probe through activation by its parent: nothing runs while the parent is inactive,
// Init and OnStartRunning run inside SetActive(true), and Start waits for the next frame.
TEST_F(Lifecycle, InactiveParentHidesChildrenAndDefersAwake) {
    auto scene = t.EmptyScene();
    SceneObject* parent = scene->CreateObject("parent");
    parent->SetActive(false);
    SceneObject* child = scene->CreateObject("child", &parent->transform());
    auto* probe = child->Add<Probe>();
    scene->RunFrame(0.02f);
    EXPECT_TRUE(gEvents.empty()) << "no hook may run under an inactive parent";
    // The child's own flag stays true; only the combined state, which takes the parent into
    // account, is false. That is why activating the parent alone is enough to bring the child to
    // life.
    EXPECT_TRUE(child->active());
    EXPECT_FALSE(child->activeInScene());

    parent->SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"probe:Init", "probe:OnStartRunning"}));
    scene->RunFrame(0.02f);
    EXPECT_EQ(gEvents.back(), "probe:Start");
    parent->SetActive(false);
    EXPECT_EQ(gEvents.back(), "probe:OnStopRunning");
    // Remembered after the deactivation, so the comparison below covers just the frame run while
    // inactive.
    int updates = probe->updates;
    scene->RunFrame(0.02f);
    EXPECT_EQ(probe->updates, updates) << "an inactive object gets no updates";
    parent->SetActive(true);
    EXPECT_EQ(gEvents.back(), "probe:OnStartRunning") << "Init and Start run once only";
    // The parent has been activated twice by now, yet Init must have been logged once.
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "probe:Init"), 1);
}

// Disabling the component before its first frame holds back Start, not just Update. Once it is
// enabled, a single frame gives both Start and one Update, so the first update does not wait for
// another frame.
TEST_F(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
    auto scene = t.EmptyScene();
    auto* probe = scene->CreateObject("o")->Add<Probe>();
    probe->SetEnabled(false);
    scene->RunFrame(0.02f);
    EXPECT_EQ(Starts().size(), 0u);
    EXPECT_EQ(probe->updates, 0);
    probe->SetEnabled(true);
    scene->RunFrame(0.02f);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"probe"}));
    EXPECT_EQ(probe->updates, 1);
}

// One run of equal frames at one time scale, with the physics steps and game seconds it must add
// up to.
struct StepCase {
    float timeScale;
    float frameDt;
    int frames;
    int fixedSteps;
    double gameSeconds;
};

TEST_F(Lifecycle, FixedStepsFollowTheScaledGameClock) {
    // Steps are game seconds divided by 0.02: 60 frames of 1/60 s at scale 1 make 1 s and 50
    // steps, and at scale 0.3 make 0.3 s and 15 steps. In the last row three 1 s frames count for
    // 1/3 s each, which is again 1 s and 50 steps.
    const StepCase cases[] = {
        {1.0f, 1.0f / 60.0f, 60, 50, 1.0},  // 50 Hz physics under 60 Hz frames
        {0.3f, 1.0f / 60.0f, 60, 15, 0.3},  // slow motion
        {0.0f, 1.0f / 60.0f, 60, 0, 0.0},   // paused: no step, Update still runs
        {1.0f, 1.0f, 3, 50, 1.0},           // long frames are capped at a third of a second
    };
    for (const auto& c : cases) {
        auto scene = t.EmptyScene();
        auto* probe = scene->CreateObject("o")->Add<Probe>();
        // The engine and its clock are shared by all the cases, so the clock goes back to its
        // defaults first. The time scale has to be set afterwards, since this assignment
        // overwrites it.
        t.engine->time() = GameTime{};
        t.engine->time().timeScale = c.timeScale;
        test::TestEngine::Run(*scene, c.frames, c.frameDt);
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
        EXPECT_EQ(probe->fixedSteps, c.fixedSteps);
        EXPECT_NEAR(t.engine->time().time, c.gameSeconds, 1e-4);
        EXPECT_EQ(probe->updates, c.frames);
        // Real time ignores both the time scale and the cap on long frames: the last case reads 3
        // s here while its game clock reads 1 s.
        EXPECT_NEAR(t.engine->time().realtimeSinceStartup, c.frameDt * c.frames, 1e-4);
        if (c.timeScale == 0.0f) {
            EXPECT_EQ(probe->lastDelta, 0.0f);
        }
    }
}

// The probe sits on the child and not on the destroyed object itself, so its hooks show that
// destroying a parent takes the subtree along.
TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameUnlessImmediate) {
    auto scene = t.EmptyScene();
    SceneObject* a = scene->CreateObject("a");
    SceneObject* child = scene->CreateObject("child", &a->transform());
    child->Add<Probe>()->label = "child";
    SceneObject* b = scene->CreateObject("b");
    b->Add<Probe>()->label = "b";
    scene->RunFrame(0.02f);

    scene->Destroy(a);
    EXPECT_NE(scene->Find("a"), nullptr) << "still there until the frame ends";
    scene->RunFrame(0.02f);
    EXPECT_EQ(scene->Find("a"), nullptr);
    // The last two events, in order: a component is stopped before it is destroyed.
    EXPECT_EQ(gEvents[gEvents.size() - 2], "child:OnStopRunning");
    EXPECT_EQ(gEvents.back(), "child:OnDestroy");

    // No frame runs after this call, so the lookup, the hook and the root list must all be up to
    // date when it returns.
    scene->DestroyNow(b);
    EXPECT_EQ(scene->Find("b"), nullptr);
    EXPECT_EQ(gEvents.back(), "b:OnDestroy");
    EXPECT_EQ(scene->roots().size(), 0u);
}

// Many short-lived objects (skid marks) come and go: the scene counts and finds only the live
// ones, and a lone destroyed component leaves its object's list.
TEST_F(Lifecycle, DestroyedObjectsAndComponentsAreGoneToEveryLookup) {
    auto scene = t.EmptyScene();
    SceneObject* keeper = scene->CreateObject("keeper");
    auto* gone = keeper->Add<EarlyProbe>();
    keeper->Add<Probe>();
    scene->RunFrame(0.02f);
    // Passes a component, not an object: the keeper and its other component must survive.
    scene->Destroy(gone);
    scene->RunFrame(0.02f);
    EXPECT_EQ(keeper->components().size(), 1u);
    EXPECT_EQ(scene->FindFirst<EarlyProbe>(), nullptr);
    for (int i = 0; i < 600; ++i) {
        SceneObject* mark = scene->CreateObject("mark");
        mark->Add<LateProbe>();
        scene->RunFrame(0.02f);
        scene->Destroy(mark);
        scene->RunFrame(0.02f);
        // ASSERT ends the test at the first bad round instead of repeating the failure up to 600
        // times. The one object left is the keeper.
        ASSERT_EQ(scene->ObjectCount(), 1u) << i;
        ASSERT_EQ(scene->FindFirst<LateProbe>(), nullptr) << i;
    }
    EXPECT_EQ(scene->Find("mark"), nullptr);
    EXPECT_EQ(scene->FindFirst<Probe>(), keeper->Find<Probe>());
}

// The car stands at x = 10 turned 90 degrees, so the trail's local z of 1 becomes world x and
// gives 10 + 1 = 11. Detaching must rewrite the local pose so the world position stays put.
TEST_F(Lifecycle, ReparentingKeepsTheWorldPoseAndTheRootList) {
    auto scene = t.EmptyScene();
    SceneObject* car = scene->CreateObject("car");
    car->transform().localPosition = Vec3(10, 0, 0);
    car->transform().localRotation = EulerDegrees(Vec3(0, 90, 0));
    SceneObject* trail = scene->CreateObject("trail", &car->transform());
    trail->transform().localPosition = Vec3(0, -0.3f, 1);
    // A bare name is looked up among the roots only; a child needs its path.
    EXPECT_EQ(scene->Find("trail"), nullptr);
    EXPECT_EQ(scene->Find("car/trail"), trail);
    Vec3 world = trail->transform().position();
    EXPECT_NEAR(world.x, 11, 1e-5) << "local +z of a car turned right is world +x";
    trail->transform().SetParent(nullptr);
    EXPECT_EQ(scene->Find("trail"), trail) << "a detached object is a root again";
    EXPECT_NEAR(glm::length(trail->transform().position() - world), 0, 1e-5);
    EXPECT_EQ(scene->roots().size(), 2u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForTheGameClock) {
    auto scene = t.EmptyScene();
    scene->Destroy(scene->CreateObject("trail"), 10.0f);
    test::TestEngine::Run(*scene, 590);  // 9.83 s
    EXPECT_NE(scene->Find("trail"), nullptr);
    // That makes 601 frames, about 10.02 s: one frame beyond the 10 s delay, which leaves room for
    // rounding in the summed clock.
    test::TestEngine::Run(*scene, 11);
    EXPECT_EQ(scene->Find("trail"), nullptr);
}

// Notes the game time each time its routine gets control, so the number of entries tells how far
// the routine has got: one at the start, two after a frame, three after the half second.
class Blinker : public Component {
  public:
    std::vector<double> resumedAt;
    Routine Run() {
        resumedAt.push_back(scene().time().time);
        co_await NextFrame();
        resumedAt.push_back(scene().time().time);
        co_await WaitSeconds(0.5);
        resumedAt.push_back(scene().time().time);
    }
};

TEST_F(Lifecycle, RoutinesWaitForFramesAndGameSecondsAndEndWithTheirOwner) {
    // The comma expression registers the type and yields true; being a static initializer, it runs
    // once per process.
    static bool reg = (TypeRegistry::Global().AddComponentType<Blinker>("TestBlinker"), true);
    (void)reg;
    auto scene = t.EmptyScene();
    auto* b = scene->CreateObject("b")->Add<Blinker>();
    scene->StartRoutine(*b, b->Run());
    ASSERT_EQ(b->resumedAt.size(), 1u) << "runs to its first pause at once";
    scene->RunFrame(0.1f);
    ASSERT_EQ(b->resumedAt.size(), 2u);
    // The second entry was made in the 0.1 s frame before this, so four more frames are still
    // short of the 0.5 s wait and the fifth ends it.
    test::TestEngine::Run(*scene, 4, 0.1f);  // 0.5 s after the wait began
    EXPECT_EQ(b->resumedAt.size(), 2u);
    scene->RunFrame(0.1f);
    ASSERT_EQ(b->resumedAt.size(), 3u);
    // Waits end on frame boundaries, so the tolerance is a little over one 0.1 s frame.
    EXPECT_NEAR(b->resumedAt[2] - b->resumedAt[1], 0.5, 0.11);

    auto* c = scene->CreateObject("c")->Add<Blinker>();
    scene->StartRoutine(*c, c->Run());
    c->object().SetActive(false);
    // Ten frames are 1 s, longer than both waits together, so a routine still alive would have
    // made all three entries.
    test::TestEngine::Run(*scene, 10, 0.1f);
    EXPECT_EQ(c->resumedAt.size(), 1u) << "a routine stops with its object";

    // Destroyed at the end of a frame, after that frame's routines ran, and the scene torn down
    // before another frame sweeps up the stopped routine.
    auto* d = scene->CreateObject("d")->Add<Blinker>();
    scene->StartRoutine(*d, d->Run());
    scene->Destroy(&d->object());
    scene->RunFrame(0.1f);
    // Nothing is expected after this line: the check is that tearing down the scene with a stopped
    // routine still around completes.
    scene.reset();
}

}  // namespace
}  // namespace dustrun
