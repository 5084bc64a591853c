// Jumps in a replay with kept states land on exactly the state a straight run reaches: every
// object's pose, every body's velocities and every wheel's state, bit for bit, after jumps
// forwards and backwards; and a run played on from a jump back ends as the straight run ends.
// Between kept states, playing allocates no more than a plain replay does.
#include "app/kept_replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/replay_player.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel.h"
#include "replay/replay_file.h"
#include "support/alloc_counter.h"
#include "support/recorded_race.h"

namespace dustrun {
namespace {

namespace fs = std::filesystem;

// The simulation's state as bits: the clock, the random state, then per object (in the scene's
// order) its world pose, its body's velocities and its wheel's spin and suspension.
std::vector<std::uint32_t> StateBits(Engine& engine) {
    std::vector<float> f;
    Scene* scene = engine.scenes().current();
    if (!scene) return {};
    f.push_back(static_cast<float>(scene->time().time));
    for (std::uint64_t s : engine.random().state()) {
        f.push_back(static_cast<float>(s & 0xffffffffu));
        f.push_back(static_cast<float>(s >> 32));
    }
    auto visit = [&](auto&& self, Transform& t) -> void {
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        f.insert(f.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        SceneObject& o = t.object();
        if (auto* body = o.Find<RigidBody>()) {
            const Vec3 v = body->velocity(), w = body->angularVelocity();
            f.insert(f.end(), {v.x, v.y, v.z, w.x, w.y, w.z});
        }
        if (auto* wheel = o.Find<Wheel>()) f.insert(f.end(), {wheel->rpm(), wheel->compression()});
        for (Transform* child : t.children()) self(self, *child);
    };
    for (SceneObject* root : scene->roots()) visit(visit, root->transform());
    std::vector<std::uint32_t> bits(f.size());
    std::memcpy(bits.data(), f.data(), f.size() * sizeof(float));
    return bits;
}

class KeptReplayTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ =
            fs::temp_directory_path() / ("dustrun-kept-replay-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        RaceOptions o;
        o.mode = "race";  // opponents, contacts and a finish: most of what a level simulates
        std::string error;
        auto run = RecordAutopilotRun(o, dir_ / "race.dsr", error);
        ASSERT_TRUE(run) << error;
        run_ = new ReplayRun(std::move(*run));
    }
    static void TearDownTestSuite() {
        delete run_;
        fs::remove_all(dir_);
    }

    static fs::path Profile(const std::string& name) {
        fs::create_directories(dir_ / name);
        return dir_ / name;
    }

    static inline fs::path dir_;
    static inline ReplayRun* run_ = nullptr;
};

// Forwards and backwards, between kept states and onto the start, then the end.
std::vector<double> Jumps(double end) {
    return {0.6 * end, 0.2 * end, 0.45 * end, 0.45 * end + 0.013, 3.0, 0.0, 0.9 * end, end};
}

// The straight run: one engine, every frame from the start, on the ordinary heap; the state at
// each time jumped to.
std::map<double, std::vector<std::uint32_t>> StraightRun(const ReplayRun& run,
                                                         const fs::path& profile) {
    std::vector<double> times = Jumps(run.result.endTime);
    std::sort(times.begin(), times.end());
    std::map<double, std::vector<std::uint32_t>> states;
    std::string error;
    EXPECT_TRUE(WriteReplayProfile(run, profile, error)) << error;
    Engine engine(ReplayEngineConfig(run, DUSTRUN_DEFAULT_ASSETS, profile, true));
    ReplayPlayer player(engine, run);
    EXPECT_TRUE(player.Restart(error)) << error;
    for (double t : times) {
        while (!player.done() && player.time() < t) player.PlayFrame();
        states[t] = StateBits(engine);
    }
    EXPECT_FALSE(player.divergence());
    return states;
}

TEST_F(KeptReplayTest, JumpsLandOnTheStraightRunsState) {
    ASSERT_TRUE(run_);
    const double end = run_->result.endTime;
    ASSERT_GT(end, 4 * KeptReplay::kKeepEvery);
    const auto straight = StraightRun(*run_, Profile("straight"));

    // With room for every kept state, and with so little that they thin out along the way.
    for (bool thin : {false, true}) {
        SCOPED_TRACE(thin ? "thinned out" : "every state kept");
        std::string error;
        auto replay = KeptReplay::Open(*run_, DUSTRUN_DEFAULT_ASSETS,
                                       Profile(thin ? "thin" : "kept"), true, error);
        ASSERT_TRUE(replay) << error;
        if (!replay->heap()) GTEST_SKIP() << "no kept heaps in this build";
        if (thin) replay->budgetBytes = replay->keptBytes() + (8u << 20);
        // Part of the way first, so that the first jumps go beyond what is kept.
        ASSERT_TRUE(replay->Seek(0.3 * end, error)) << error;
        for (double t : Jumps(end)) {
            ASSERT_TRUE(replay->Seek(t, error)) << error;
            EXPECT_EQ(StateBits(replay->engine()), straight.at(t)) << "after the jump to " << t;
        }
        EXPECT_LE(replay->keptBytes(), replay->budgetBytes);
        EXPECT_EQ(replay->keepEvery() > KeptReplay::kKeepEvery, thin);
        EXPECT_GE(replay->keptStates(), 2u);
        // Played on from a jump back, it ends where the straight run ended, and matches the
        // recording at every keyframe on the way.
        ASSERT_TRUE(replay->Seek(0.1 * end, error)) << error;
        while (replay->PlayFrame()) {
        }
        EXPECT_EQ(StateBits(replay->engine()), straight.at(end));
        EXPECT_FALSE(replay->player().divergence());
        EXPECT_EQ(replay->player().ResultDifference(), "");
    }
}

TEST_F(KeptReplayTest, ALevelThatCannotStartSaysWhyAfterItsHeapIsGone) {
    ASSERT_TRUE(run_);
    ReplayRun run = *run_;
    run.header.scene = 99;  // no such level
    std::string error;
    EXPECT_FALSE(KeptReplay::Open(run, DUSTRUN_DEFAULT_ASSETS, Profile("nolevel"), true, error));
    EXPECT_NE(error.find("99"), std::string::npos) << error;
}

TEST_F(KeptReplayTest, KeepingStatesAddsNoAllocationBetweenThem) {
    // The level itself allocates now and then (the same in both); a kept replay adds nothing
    // to a step, only to the frames that keep a state.
    ASSERT_TRUE(run_);
    const double from = 2.0 * KeptReplay::kKeepEvery + 0.1;
    constexpr int kFrames = 120;  // under the spacing of kept states
    std::size_t plain = 0;
    {
        std::string error;
        const fs::path profile = Profile("plain");
        ASSERT_TRUE(WriteReplayProfile(*run_, profile, error)) << error;
        Engine engine(ReplayEngineConfig(*run_, DUSTRUN_DEFAULT_ASSETS, profile, true));
        ReplayPlayer player(engine, *run_);
        ASSERT_TRUE(player.Restart(error)) << error;
        while (player.time() < from) player.PlayFrame();
        test::AllocScope scope;
        for (int i = 0; i < kFrames; ++i) player.PlayFrame();
        plain = scope.count();
    }
    std::string error;
    auto replay = KeptReplay::Open(*run_, DUSTRUN_DEFAULT_ASSETS, Profile("alloc"), true, error);
    ASSERT_TRUE(replay) << error;
    if (!replay->heap()) GTEST_SKIP() << "no kept heaps in this build";
    ASSERT_TRUE(replay->Seek(from, error)) << error;
    const std::size_t kept = replay->keptStates();
    test::AllocScope scope;
    for (int i = 0; i < kFrames; ++i) replay->PlayFrame();
    const std::size_t counted = scope.count();
    ASSERT_EQ(replay->keptStates(), kept) << "a state was kept among the frames";
    EXPECT_EQ(counted, plain);
}

}  // namespace
}  // namespace dustrun
