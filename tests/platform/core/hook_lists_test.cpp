// The frame loop visits only the components that run: activation, enabling, creation and
// destruction during a hook take effect at the visit they would have reached, and the cached
// active-in-hierarchy flag follows every change of an ancestor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/alloc_counter.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// Shared by all actors, so it must be emptied before the frame to be measured; SetUp and
// UpdatesOfAFrame do that.
std::vector<std::string> gVisits;  // Updates, in visit order
// Not cleared by the fixture: a test that reads it has to clear it first.
std::vector<std::string> gLate;    // AfterUpdates

// Logs its Update and AfterUpdate; runs `action` (once) during its Update.
class Actor : public Component {
  public:
    // Only the pointer is kept, so the text must outlive the actor; the tests pass string
    // literals.
    const char* label = "";
    std::function<void()> action;
    void Update() override {
        // Logged before the action runs, so an actor that switches itself off still counts as
        // visited.
        gVisits.push_back(label);
        // The exchange empties the member before the call, so the action runs once.
        if (action) std::exchange(action, nullptr)();
    }
    void AfterUpdate() override { gLate.push_back(label); }
};

// Overrides no per-step hook: it must never be visited.
class Idle : public Component {};

// All three hooks add to one count, so a full frame with one physics step is worth 3.
class Counter : public Component {
  public:
    int steps = 0;
    void PhysicsStep() override { ++steps; }
    void Update() override { ++steps; }
    void AfterUpdate() override { ++steps; }
};

// The registry is global while SetUp runs for each test, so the flag keeps the types from being
// registered twice.
void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = TypeRegistry::Global();
    r.AddComponentType<Actor>("TestActor");
    r.AddComponentType<Idle>("TestIdle");
    r.AddComponentType<Counter>("TestCounter");
}

// A scene with three actors, created in the order a, b, c, which is also the order of their
// visits.
class HookLists : public ::testing::Test {
  public:
    void SetUp() override {
        Register();
        scene = t.EmptyScene();
        for (const char* name : {"a", "b", "c"}) {
            SceneObject* o = scene->CreateObject(name);
            Actor* actor = o->Add<Actor>();
            actor->label = name;
            actors.push_back(actor);
        }
        // A first frame gets the Starts done, so that the tests begin with components already
        // running; its visits are then dropped.
        scene->RunFrame(0.02f);
        gVisits.clear();
    }
    // The Update visits of one frame.
    std::vector<std::string> UpdatesOfAFrame() {
        gVisits.clear();
        scene->RunFrame(0.02f);
        return gVisits;
    }
    // Goes through the actor, so it may be used only while that actor exists.
    SceneObject& Object(int i) { return actors[i]->object(); }

    test::TestEngine t;
    std::unique_ptr<Scene> scene;
    std::vector<Actor*> actors;
};

using Strings = std::vector<std::string>;

// Each case makes one change in the middle of the Update pass. A component whose turn is still to
// come follows the change in the same frame; one whose turn has passed is not visited again, and
// its earlier visit stands.
TEST_F(HookLists, ChangesDuringAPassTakeEffectWhereTheirTurnComes) {
    struct Case {
        const char* what;
        std::function<void(HookLists&)> before;  // set-up before the frame
        std::function<void(HookLists&)> during;  // run in its Update by actor `by`
        Strings updates;
        // Index of the actor that makes the change. With 1 it is b, so that a is the earlier
        // object whose turn is over.
        int by = 0;
    };
    const Case cases[] = {
        {"a later object switched off",
         nullptr,
         [](HookLists& f) { f.Object(2).SetActive(false); },
         {"a", "b"}},
        {"a later object switched on",
         [](HookLists& f) { f.Object(1).SetActive(false); },
         [](HookLists& f) { f.Object(1).SetActive(true); },
         {"a", "b", "c"}},
        {"a later component disabled",
         nullptr,
         [](HookLists& f) { f.actors[1]->SetEnabled(false); },
         {"a", "c"}},
        {"a later object destroyed at once",
         nullptr,
         [](HookLists& f) { f.scene->DestroyNow(&f.Object(1)); },
         {"a", "c"}},
        {"a later object moved under an inactive parent",
         nullptr,
         [](HookLists& f) {
             SceneObject* hidden = f.scene->CreateObject("hidden");
             hidden->SetActive(false);
             f.Object(2).transform().SetParent(&hidden->transform());
         },
         {"a", "b"}},
        {"the inactive parent of a later object switched on",
         [](HookLists& f) {
             SceneObject* p = f.scene->CreateObject("p");
             f.Object(1).transform().SetParent(&p->transform());
             p->SetActive(false);
         },
         [](HookLists& f) { f.scene->Find("p")->SetActive(true); },
         {"a", "b", "c"}},
        {"itself switched off and on again",
         nullptr,
         [](HookLists& f) {
             // Going off and on within its own visit must not give it a second turn or cost the
             // later ones theirs.
             f.Object(0).SetActive(false);
             f.Object(0).SetActive(true);
         },
         {"a", "b", "c"}},
        {"itself switched off",
         nullptr,
         [](HookLists& f) { f.Object(0).SetActive(false); },
         {"a", "b", "c"}},
        {"an earlier object destroyed at once",
         nullptr,
         [](HookLists& f) { f.scene->DestroyNow(&f.Object(0)); },
         {"a", "b", "c"},
         1},
        {"an earlier object switched on",
         [](HookLists& f) { f.Object(0).SetActive(false); },
         [](HookLists& f) { f.Object(0).SetActive(true); },
         {"b", "c"},
         1},
        {"a new object created",
         nullptr,
         [](HookLists& f) {
             // Created in the pass, d waits for the next frame and is missing from this one.
             Actor* d = f.scene->CreateObject("d")->Add<Actor>();
             d->label = "d";
         },
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so the fixture is rebuilt by hand. The actors are cleared
        // first, since SetUp appends to the list and the cases index it from the front.
        TearDown();
        actors.clear();
        scene.reset();
        SetUp();
        if (c.before) c.before(*this);
        // Holds c by reference, which is fine because the action runs in the very next line,
        // within this turn of the loop.
        actors[c.by]->action = [this, &c] { c.during(*this); };
        EXPECT_EQ(UpdatesOfAFrame(), c.updates);
    }
}

TEST_F(HookLists, ComponentsComingBackKeepTheirCreationOrder) {
    Object(0).SetActive(false);
    actors[1]->SetEnabled(false);
    // A frame with only c running, so that a and b really leave the pass before they return.
    scene->RunFrame(0.02f);
    Object(0).SetActive(true);
    actors[1]->SetEnabled(true);
    EXPECT_EQ(UpdatesOfAFrame(), (Strings{"a", "b", "c"}));
    // A component created in a pass starts and runs from the next frame, after the older ones.
    actors[0]->action = [this] { scene->CreateObject("d")->Add<Actor>()->label = "d"; };
    // Creates d, which is not visited yet; the frame after it shows d last.
    scene->RunFrame(0.02f);
    EXPECT_EQ(UpdatesOfAFrame(), (Strings{"a", "b", "c", "d"}));
}

TEST_F(HookLists, AfterUpdateSeesWhatUpdateChanged) {
    // The last actor switches off the first after its Update. So a is in the Update log but no
    // longer in the AfterUpdate log of the same frame.
    actors[2]->action = [this] { Object(0).SetActive(false); };
    gVisits.clear();
    gLate.clear();
    scene->RunFrame(0.02f);
    EXPECT_EQ(gVisits, (Strings{"a", "b", "c"}));
    EXPECT_EQ(gLate, (Strings{"b", "c"}));
}

TEST_F(HookLists, CachedActiveFlagFollowsEveryAncestor) {
    SceneObject* root = scene->CreateObject("root");
    SceneObject* mid = scene->CreateObject("mid", &root->transform());
    SceneObject* leaf = scene->CreateObject("leaf", &mid->transform());
    SceneObject* other = scene->CreateObject("other");
    // Takes the expected flags of root, mid and leaf, in that order.
    auto expect = [&](bool r, bool m, bool l) {
        EXPECT_EQ(root->activeInScene(), r);
        EXPECT_EQ(mid->activeInScene(), m);
        EXPECT_EQ(leaf->activeInScene(), l);
    };
    expect(true, true, true);
    root->SetActive(false);
    expect(false, false, false);
    // Changes nothing to be seen while root is off, but leaf's own switch must be remembered: when
    // root comes back, leaf stays inactive.
    leaf->SetActive(false);
    root->SetActive(true);
    expect(true, true, false);
    leaf->SetActive(true);
    // Takes leaf along, so switching off other turns both inactive while root, no longer above
    // them, stays active.
    mid->transform().SetParent(&other->transform());
    other->SetActive(false);
    expect(true, false, false);
    // Without a parent only its own switch counts, and that is on.
    leaf->transform().SetParent(nullptr);
    expect(true, false, true);
    other->SetActive(true);
    EXPECT_TRUE(mid->activeInScene());
    // The flags below change at once although the memory is kept for now, which is why mid can
    // still be read. Leaf was moved out before and is not touched.
    scene->DestroyNow(other);  // freed at the end of the next frame
    EXPECT_FALSE(mid->activeInScene()) << "a destroyed object's subtree is inactive";
    EXPECT_TRUE(leaf->activeInScene());
}

// Counts steps and allocations over ten frames with a crowd of 200, in which one object is
// switched off and one component disabled.
TEST_F(HookLists, AFrameVisitsOnlyWhatRunsAndAllocatesNothing) {
    SceneObject* crowd = scene->CreateObject("crowd");
    std::vector<Counter*> counters;
    for (int i = 0; i < 200; ++i) {
        SceneObject* o = scene->CreateObject("o", &crowd->transform());
        o->Add<Idle>();
        counters.push_back(o->Add<Counter>());
    }
    scene->RunFrame(0.02f);  // their Starts
    counters[5]->object().SetActive(false);
    counters[6]->SetEnabled(false);
    for (int i = 0; i < 3; ++i) Object(i).SetActive(false);  // their log would allocate
    {
        test::AllocScope count;
        for (int i = 0; i < 10; ++i) scene->RunFrame(0.02f);
        EXPECT_EQ(count.count(), 0u);
    }
    // Each frame is one physics step, one Update and one AfterUpdate.
    EXPECT_EQ(counters[0]->steps, 3 + 10 * 3);
    // Both keep the 3 steps of the frame before they were switched off.
    EXPECT_EQ(counters[5]->steps, 3);
    EXPECT_EQ(counters[6]->steps, 3);
    // Switching off the parent stops the whole crowd: the count stays at the 3 + 30 reached
    // before.
    crowd->SetActive(false);
    scene->RunFrame(0.02f);
    EXPECT_EQ(counters[0]->steps, 33);
}

}  // namespace
}  // namespace dustrun
