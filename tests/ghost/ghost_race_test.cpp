// The ghost in the open map's rally: it starts at its own "Go!", follows the run it was made
// from, touches nothing, and the HUD's split at a checkpoint is the difference of the two runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ai/waypoint_circuit.h"
#include "app/autopilot.h"
#include "ghost/ghost_source.h"
#include "ghost/ghostrace.h"
#include "level/levelmanagerscript.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "profile/save_keys.h"
#include "replay/replay_file.h"
#include "replay/replay_poses.h"
#include "replay/replay_recorder.h"
#include "support/temp_dir.h"
#include "track/rallyscript.h"
#include "vehicle/spawnscript.h"

namespace dustrun {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // s
constexpr int kCar = 9;

struct Rally {
    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    GhostRace* ghost = nullptr;
    levelmanagerscript* level = nullptr;
    SceneObject* car = nullptr;

    // `use` goes in before the level starts; `lateStart` s of game time pass after "Go!"
    // before the autopilot takes the wheel.
    explicit Rally(const LoadedGhost* use, float lateStart = 0.0f, bool hide = false,
                   const std::filesystem::path& saves = {}, bool record = false) {
        EngineConfig config;
        config.assets = DUSTRUN_DEFAULT_ASSETS;
        config.saveFolder = saves.empty() ? dir.path() / "saves" : saves;
        config.seed = 1;
        engine = std::make_unique<Engine>(config);
        if (record) recorder = std::make_unique<ReplayRecorder>(*engine);
        SaveStore& save = engine->save();
        save.SaveBool(savekey::kHideBuilding, true);
        save.SaveString(savekey::kMode, "rally");
        save.SaveInt(savekey::kCurrentCar, kCar);
        save.SaveInt(savekey::kCurrentLevel, 2);
        save.SaveBool(savekey::kHideGhosts, hide);
        engine->scenes().LoadNow(2);
        scene = engine->scenes().current();
        ghost = scene->Find("LevelManager")->Find<GhostRace>();
        level = scene->Find("LevelManager")->Find<levelmanagerscript>();
        if (use) ghost->UseGhost(*use);
        engine->Tick(kFrame);
        car = scene->FindFirst<spawnscript>()->spawnedcar;
        while (!level->racestart) engine->Tick(kFrame);
        goTime = scene->time().time;
        check = scene->Find("RallyProps/RallyCheck0")->Find<rallyscript>();
        while (scene->time().time - goTime < lateStart) engine->Tick(kFrame);
        AttachAutopilot(*car, *scene->Find("RallyRoute")->Find<WaypointCircuit>(),
                        AutopilotRoad::Dirt);
    }
    float SinceGo() const { return static_cast<float>(scene->time().time - goTime); }
    void RunUntil(float t) {
        while (SinceGo() < t) Tick();
    }
    void Tick() {
        engine->Tick(kFrame);
        if (firstCheck < 0.0f && check->playerdone) firstCheck = SinceGo();
    }
    // s after "Go!" at which the rally's first checkpoint saw the car, by its own trigger.
    float firstCheck = -1.0f;
    rallyscript* check = nullptr;
    double goTime = 0.0;
    std::unique_ptr<ReplayRecorder> recorder;
};

// The player's car keyed every half second from "Go!" for `seconds`, as a best run keeps it.
LoadedGhost Record(float seconds, float& firstCheck) {
    Rally run(nullptr);
    std::vector<GhostPose> keys;
    for (float t = 0.0f; t <= seconds; t += 0.5f) {
        run.RunUntil(t);
        GhostPose p;
        p.time = run.SinceGo();
        run.car->transform().GetWorldPose(p.position, p.rotation);
        p.velocity = run.car->Find<RigidBody>()->velocity();
        keys.push_back(p);
    }
    LoadedGhost g;
    g.track = GhostTrack(keys, true);
    g.carindex = kCar;
    g.finishtime = seconds;
    g.file = "test run";
    firstCheck = run.firstCheck;
    return g;
}

TEST(GhostRace, DrivesTheRecordedRunFromItsOwnGoAndSplitsAtCheckpoints) {
    float bestCheck = 0.0f;
    const LoadedGhost best = Record(32.0f, bestCheck);
    ASSERT_GT(bestCheck, 0.0f) << "the recorded run never reached the first checkpoint";
    {
        SCOPED_TRACE("the same run again");
        Rally run(&best);
        ASSERT_TRUE(run.ghost->hasghost) << run.ghost->skipped;
        SceneObject* look = run.ghost->ghostObject();
        ASSERT_NE(look, nullptr);
        // A see-through copy of the car and nothing else: no body, collider or sound.
        std::vector<MeshRenderer*> meshes;
        look->FindAllInChildren(meshes);
        EXPECT_GT(meshes.size(), 4u);
        int bodies = 0;
        for (const MeshRenderer* m : meshes) {
            EXPECT_LT(m->alpha, 1.0f);
            EXPECT_FALSE(m->castShadows);
            // The car's own generated body, not the default one.
            if (m->mesh == PrimitiveMesh::CarBody && m->body == CarBodyStyle::Truck) ++bodies;
        }
        EXPECT_EQ(bodies, 1);
        std::vector<Collider*> colliders;
        look->FindAllInChildren(colliders, true);
        EXPECT_TRUE(colliders.empty());
        EXPECT_EQ(look->FindInChildren<RigidBody>(true), nullptr);

        run.RunUntil(12.3f);
        const GhostPose at = best.track.At(run.ghost->progress);
        EXPECT_NEAR(run.ghost->progress, run.SinceGo(), 1e-4f);
        EXPECT_LT(glm::distance(run.ghost->ghostposition, at.position), 1e-3f);
        EXPECT_LT(glm::distance(look->transform().position(), at.position), 1e-3f);
        // Driven the same, the car is where its ghost is.
        EXPECT_LT(glm::distance(run.car->transform().position(), run.ghost->ghostposition), 0.3f);
        run.RunUntil(31.0f);
        ASSERT_GE(run.ghost->gaps, 1) << "no checkpoint was timed";
        EXPECT_NEAR(run.ghost->gap, 0.0f, 0.02f);
    }
    {
        SCOPED_TRACE("a second late");
        Rally run(&best, 1.0f);
        while (run.ghost->gaps == 0 && run.SinceGo() < 40.0f) run.Tick();
        ASSERT_EQ(run.ghost->gaps, 1);
        ASSERT_GT(run.firstCheck, 0.0f);
        // The split is what the checkpoint's own trigger saw of the two runs.
        EXPECT_NEAR(run.ghost->gap, run.firstCheck - bestCheck, 0.03f);
        EXPECT_GT(run.ghost->gap, 0.5f);
        EXPECT_EQ(run.ghost->gaptext, GapText(run.ghost->gap));
        const Text* label = run.scene->Find("LevelCanvas/GhostGap")->Find<Text>();
        EXPECT_EQ(label->text, run.ghost->gaptext);
        run.RunUntil(run.SinceGo() + run.ghost->labelseconds + 0.1f);
        EXPECT_EQ(label->text, "") << "the split stays a few seconds only";
    }
}

// The whole way round: a rally finished in the game is kept as the mode's best run; the next
// rally loads it as its ghost, which stands where the recorded car stood T s after "Go!", and
// the split at the first checkpoint is the difference of the two runs there.
TEST(GhostRace, TheBestRallyIsTheNextRallysGhost) {
    test::TempDir saves;
    float firstCheck = 0.0f;
    {
        Rally run(nullptr, 0.0f, false, saves.path(), true);
        EXPECT_FALSE(run.ghost->hasghost);
        auto* finish = run.scene->Find("RallyProps/RallyFinish")->Find<rallyscript>();
        for (int f = 0; f < 60 * 150 && !run.level->raceended; ++f) run.Tick();
        ASSERT_TRUE(finish->victory) << "the autopilot did not finish the rally";
        run.engine->Tick(kFrame);
        firstCheck = run.firstCheck;
    }
    const auto file = *GhostPath(saves.path(), "rally");
    std::string error;
    const std::optional<ReplayRun> best = ReadReplayFile(file, error);
    ASSERT_TRUE(best) << error;
    ASSERT_TRUE(best->result.finished);

    Rally again(nullptr, 0.7f, false, saves.path());
    ASSERT_TRUE(again.ghost->hasghost) << again.ghost->skipped;
    EXPECT_EQ(again.ghost->ghostcar, kCar);
    for (float t : {5.0f, 12.5f}) {
        again.RunUntil(t);
        const float shown = again.ghost->progress;
        const CarPose recorded = TrackPoseAt(*best, best->result.goTime + shown);
        EXPECT_LT(glm::distance(again.ghost->ghostposition, recorded.position), 0.05f)
            << "at " << shown << " s after Go!";
    }
    while (again.ghost->gaps == 0 && again.SinceGo() < 60.0f) again.Tick();
    ASSERT_EQ(again.ghost->gaps, 1);
    EXPECT_NEAR(again.ghost->gap, again.firstCheck - firstCheck, 0.03f);
    EXPECT_EQ(again.scene->Find("LevelCanvas/GhostGap")->Find<Text>()->text, again.ghost->gaptext);
    EXPECT_GT(again.ghost->gap, 0.3f) << "started 0.7 s late";

    // At the finish the HUD and the end panel say whether the ghost was beaten.
    for (int f = 0; f < 60 * 150 && !again.level->raceended; ++f) again.Tick();
    ASSERT_TRUE(again.level->raceended);
    EXPECT_TRUE(again.ghost->finished);
    EXPECT_EQ(again.ghost->beaten, again.ghost->gap < 0.0f);
    const std::string verdict = again.ghost->beaten ? "GHOST BEATEN" : "GHOST WINS";
    EXPECT_EQ(again.scene->Find("LevelCanvas/GhostVerdict")->Find<Text>()->text, verdict);
    EXPECT_EQ(again.scene->Find("WinCanvas/GhostResult")->Find<Text>()->text,
              verdict + "   " + again.ghost->gaptext);
}

TEST(GhostRace, SkippedWhenHiddenOrMadeWithAnotherCar) {
    LoadedGhost other;
    other.track = GhostTrack(
        {{0, Vec3(0), Quat(1, 0, 0, 0), Vec3(0)}, {1, Vec3(0, 0, 5), Quat(1, 0, 0, 0), Vec3(0)}},
        false);
    other.carindex = kCar + 1;
    {
        Rally run(&other);
        EXPECT_FALSE(run.ghost->hasghost);
        EXPECT_NE(run.ghost->skipped.find("another car"), std::string::npos) << run.ghost->skipped;
        EXPECT_EQ(run.scene->Find("Ghost"), nullptr);
    }
    {
        other.carindex = kCar;
        Rally run(&other, 0.0f, true);
        EXPECT_FALSE(run.ghost->hasghost);
        EXPECT_EQ(run.scene->Find("Ghost"), nullptr);
    }
}

}  // namespace
}  // namespace dustrun
