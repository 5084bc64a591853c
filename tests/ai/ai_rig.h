#pragma once
// Small scenes for the AI components, built in code over the real engine.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ai/waypoint_circuit.h"
#include "platform/physics/collider.h"
#include "support/test_engine.h"

namespace dustrun::test {

class AiScene {
  public:
    // Over a temporary assets folder, or the game's own assets.
    explicit AiScene(std::filesystem::path assets = {})
        : env_(assets), scene_(env_.EmptyScene(2)) {}

    Scene& scene() { return *scene_; }
    Engine& engine() { return *env_.engine; }
    TestEngine& env() { return env_; }

    // A circuit through waypoints at the given world positions, with its fields set before
    // it wakes (as the loader does); a missing entry where `holes` has a true.
    WaypointCircuit& Circuit(std::initializer_list<Vec3> positions, bool smooth = true,
                             std::initializer_list<bool> holes = {}) {
        return Circuit(std::vector<Vec3>(positions), smooth, holes);
    }
    WaypointCircuit& Circuit(const std::vector<Vec3>& positions, bool smooth = true,
                             std::initializer_list<bool> holes = {}) {
        SceneObject* root;
        WaypointCircuit* circuit;
        {
            Scene::BuildGuard guard(*scene_);
            root = scene_->CreateObject("Circuit");
            circuit = root->Add<WaypointCircuit>();
            circuit->smoothRoute = smooth;
            auto hole = holes.begin();
            int k = 0;
            for (const Vec3& p : positions) {
                bool missing = hole != holes.end() && *hole++;
                SceneObject* w =
                    scene_->CreateObject("Waypoint" + std::to_string(k++), &root->transform());
                w->transform().localPosition = p;
                circuit->waypointList.items.push_back(missing ? nullptr : w);
            }
        }
        scene_->Wake(*root);
        return *circuit;
    }

    // Flat static ground, its top at y = 0.
    void Ground() {
        SceneObject* ground = scene_->CreateObject("Ground");
        ground->transform().localPosition = Vec3(0.0f, -0.5f, 0.0f);
        ground->Add<BoxCollider>()->size = Vec3(1000.0f, 1.0f, 1000.0f);
    }

    // Runs frames of `dt` real seconds.
    void Frames(int n, float dt = 0.02f) { TestEngine::Run(*scene_, n, dt); }
    float Now() const { return static_cast<float>(scene_->time().Now()); }

  private:
    TestEngine env_;
    std::unique_ptr<Scene> scene_;
};

// A 100 m square from the origin: along +x, then +z, then -x, then back along -z.
inline constexpr float kSide = 100.0f;
inline WaypointCircuit& Square(AiScene& s, bool smooth) {
    return s.Circuit({{0, 0, 0}, {kSide, 0, 0}, {kSide, 0, kSide}, {0, 0, kSide}}, smooth);
}

// Every component within `tolerance`.
inline ::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    Vec3 d = glm::abs(a - b);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tolerance << " of ("
           << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace dustrun::test

#define EXPECT_VEC_NEAR(...) EXPECT_TRUE(::dustrun::test::Near(__VA_ARGS__))
