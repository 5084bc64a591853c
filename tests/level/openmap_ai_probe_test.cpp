/*
 * Sends each of the eight opponent templates round the open map's circuit for 100 simulated
 * seconds and prints speed, progress, straying and respawns. Each gets a new engine and scene, so
 * no run affects the next. The car is given its route, stands for 60 frames, and is then released
 * through its controller, its AI and its supervisor together. It asserts nothing: the printed
 * lines are the result.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "ai/aimanager.h"
#include "ai/car_ai_control.h"
#include "ai/waypoint_circuit.h"
#include "ai/waypoint_progress_tracker.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/rigid_body.h"
#include "platform/save/save_store.h"
#include "profile/save_keys.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
namespace dustrun {
namespace {
TEST(Probe, OpponentsLap) {
    for (int i = 0; i < 8; ++i) {
        test::TestEngine env{DUSTRUN_DEFAULT_ASSETS};
        env.engine->save().SaveInt(savekey::kCurrentLevel, 2);
        env.engine->save().SaveString(savekey::kMode, "freeroam");
        auto scene = SceneLoader::LoadFile(*env.engine, "scenes/openmap.json", 2);
        scene->Activate();
        auto* circuit = scene->Find("Circuit")->GetComponent<WaypointCircuit>();
        SceneObject* slot = scene->Find("LapGrid0");
        char file[64];
        std::snprintf(file, sizeof file, "templates/opponents/opponent_%d.json", i);
        SceneObject* car = scene->Instantiate(env.engine->assets().GetTemplate(file), slot->transform().position() + Vec3(0, 0, 0), slot->transform().rotation());
        auto* tracker = car->GetComponent<WaypointProgressTracker>();
        tracker->cercuittofollow = circuit;
        auto* cc = car->GetComponent<CarController>();
        auto* ai = car->GetComponent<CarAIControl>();
        auto* mgr = car->GetComponent<aimanager>();
        for (int f = 0; f < 60; ++f) scene->RunFrame(1.0f / 60);
        cc->drivable = true; ai->go = true; mgr->startai();
        // A lap time of -1 in the output means that no lap was completed.
        float lapAt = -1, maxv = 0, minvAfter = 1e9, last = mgr->dwelltime();
        int respawns = 0;
        float t = 0;
        std::printf("opponent %d:", i);
        for (int f = 0; f < 60 * 100; ++f) {
            scene->RunFrame(1.0f / 60);
            t += 1.0f / 60;
            // A respawn is recognised by a change in the supervisor's dwell time since the
            // previous frame.
            if (mgr->dwelltime() != last) { last = mgr->dwelltime(); ++respawns; }
            maxv = std::max(maxv, cc->CurrentSpeed());
            // The first 8 s are left out, or the standing start would be the minimum.
            if (t > 8) minvAfter = std::min(minvAfter, cc->CurrentSpeed());
            if (lapAt < 0 && tracker->progressDistance() > circuit->Length()) lapAt = t;
            // Prints every 300 frames, so every 5 s and 20 times in a run.
            if (f % 300 == 299) std::printf(" %.0f@%.0f", cc->CurrentSpeed(), tracker->progressDistance());
            float off = glm::length(car->transform().position() - tracker->progressPoint().position);
            // Beyond 9 m it reports at most twice a second; the distance includes height and any
            // lag along the route.
            if (off > 9 && f % 30 == 0) std::printf(" [off %.1f at %.0f]", off, tracker->progressDistance());
        }
        std::printf("\n   lap %.1f s, max %.0f mph, min after start %.0f, respawns %d, length %.0f\n", lapAt, maxv, minvAfter, respawns, circuit->Length());
    }
}
}  // namespace
}  // namespace dustrun
