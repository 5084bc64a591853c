// References between objects and components read null once their target is destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/test_engine.h"

namespace dustrun {
namespace {

// Holds references the way behaviours do, and reads them while it is destroyed.
class Holder : public Component {
  public:
    Ref<SceneObject> other;
    Ref<Holder> peer;
    std::vector<Ref<SceneObject>> many;
    // Records what the hook saw, for reading after the destroy: true means the peer reference had
    // not been cleared yet when OnDestroy ran.
    bool peerSeenInDestroy = false;
    void OnDestroy() override { peerSeenInDestroy = peer != nullptr; }
};

void Register() {
    // The registry outlives each test, so the type is added once only.
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry::Global().AddComponentType<Holder>("TestRefHolder");
}

class Refs : public ::testing::Test {
  protected:
    void SetUp() override { Register(); }
    test::TestEngine t;
};

TEST_F(Refs, ClearWhenTheTargetGoesNotBefore) {
    auto scene = t.EmptyScene();
    auto* holder = scene->CreateObject("holder")->Add<Holder>();
    SceneObject* target = scene->CreateObject("target");
    SceneObject* child = scene->CreateObject("child", &target->transform());
    holder->other = child;
    // Three references, two of them to the same child and one copied from another reference, so
    // clearing must reach each reference to a target and not just the first.
    holder->many = {target, child, holder->other};
    scene->Destroy(target);
    EXPECT_EQ(holder->other.get(), child) << "a deferred destroy waits for the frame's end";
    scene->RunFrame(0.02f);
    EXPECT_EQ(holder->other.get(), nullptr) << "a child goes with its parent";
    for (auto& r : holder->many) EXPECT_EQ(r.get(), nullptr);
    EXPECT_EQ(scene->CreateObject("fresh")->Referenced(), false);
}

TEST_F(Refs, ComponentRefsClearAndOnDestroyStillSeesItsSubtree) {
    auto scene = t.EmptyScene();
    SceneObject* root = scene->CreateObject("root");
    auto* a = root->Add<Holder>();
    auto* b = scene->CreateObject("b", &root->transform())->Add<Holder>();
    a->peer = b;
    Ref<Holder> outside = a;
    scene->DestroyNow(root);
    EXPECT_TRUE(a->peerSeenInDestroy) << "the subtree's hooks run before its refs clear";
    EXPECT_EQ(outside.get(), nullptr);

    auto* c = scene->CreateObject("c")->Add<Holder>();
    outside = c;
    scene->Destroy(static_cast<Component*>(c));
    // No frame has run since the call: a reference to a component destroyed on its own clears at
    // once, unlike the reference to an object in the test above.
    EXPECT_EQ(outside.get(), nullptr) << "destroying a component alone clears refs to it";
}

TEST_F(Refs, SurviveCopiesMovesAndTheSceneGoing) {
    auto scene = t.EmptyScene();
    SceneObject* target = scene->CreateObject("target");
    std::vector<Ref<SceneObject>> grown;
    for (int i = 0; i < 100; ++i) grown.emplace_back(target);  // reallocations relink each ref
    // Copied from an entry that the erase below removes, so the copy must be tracked in its own
    // right and not through its source.
    Ref<SceneObject> copy = grown[50];
    // Moves the 40 survivors to the front, which assigns over live references; each must still be
    // cleared when the scene goes.
    grown.erase(grown.begin(), grown.begin() + 60);
    EXPECT_EQ(copy.get(), target);
    scene.reset();  // unloading frees the objects with no destroy call
    EXPECT_EQ(copy.get(), nullptr);
    for (auto& r : grown) EXPECT_EQ(r.get(), nullptr);
}

}  // namespace
}  // namespace dustrun
