/*
 * Checks what the RenderWorld offers for drawing as objects and components are switched on and
 * off, and where the camera's matrices put world points on screen. Scenes are built from JSON; the
 * tests then flip an object's active state or a component's enabled state and ask the world again,
 * expecting the answer to follow at once with no frame run in between. The camera test leaves the
 * world out and goes straight from the view and projection matrices to screen positions.
 */
#include "platform/render/render_world.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/json_scene.h"

namespace dustrun {
namespace {

using test::JsonScene;

// JSON for an object with a single Camera. The extra fields are merged last, so a key given there
// replaces the same key set here, depth included.
Json CameraNode(const std::string& name, float depth, Json extra = Json::object()) {
    Json fields = {{"depth", depth}};
    fields.update(extra);
    return {{"name", name},
            {"components", Json::array({{{"type", "Camera"}, {"fields", fields}}})}};
}

TEST(RenderWorld, DrawsThroughTheLiveCameraOfHighestDepth) {
    JsonScene s(Json::array({CameraNode("Low", 0), CameraNode("High", 2), CameraNode("Tied", 2),
                             CameraNode("Off", 5)}));
    // It has the greatest depth, 5, and would win the first check if it stayed active.
    s.Find("Off").SetActive(false);
    RenderWorld& world = s.scene().System<RenderWorld>();
    EXPECT_EQ(&world.activeCamera()->object(), &s.Find("High")) << "first of equal depths";

    // Only the component is disabled here while its object stays active; either switch must take a
    // camera out of the choice.
    s.Find("High").Find<Camera>()->SetEnabled(false);
    EXPECT_EQ(&world.activeCamera()->object(), &s.Find("Tied"));
    s.Find("Off").SetActive(true);
    EXPECT_EQ(&world.activeCamera()->object(), &s.Find("Off"));
}

// The child under the inactive parent is active in its own right, yet must not count, which leaves
// one renderer of two. The disabled light is left out in the same way, and of two settings the
// earlier one applies.
TEST(RenderWorld, HoldsOnlyActiveEnabledMembersAndTheFirstSettings) {
    JsonScene s(Json::array({
        {{"name", "Shown"},
         {"components",
          Json::array({{{"type", "MeshRenderer"}, {"fields", {{"mesh", "capsule"}}}}})}},
        {{"name", "Parent"},
         {"active", false},
         {"children", Json::array({{{"name", "Child"},
                                    {"components", Json::array({{{"type", "MeshRenderer"}}})}}})}},
        {{"name", "Sun"},
         {"components",
          Json::array({{{"type", "Light"}}, {{"type", "Light"}, {"enabled", false}}})}},
        {{"name", "Look"},
         {"components", Json::array({{{"type", "RenderSettings"},
                                      {"fields", {{"fog", true}, {"fogEnd", 80}}}}})}},
        {{"name", "Second look"}, {"components", Json::array({{{"type", "RenderSettings"}}})}},
    }));
    RenderWorld& world = s.scene().System<RenderWorld>();
    ASSERT_EQ(world.renderers().size(), 1u);
    EXPECT_EQ(world.renderers()[0]->mesh, PrimitiveMesh::Capsule);
    EXPECT_EQ(world.lights().size(), 1u);
    EXPECT_TRUE(world.settings().fog);
    EXPECT_EQ(world.settings().fogEnd, 80.0f);

    // Waking the parent brings its child's renderer in, so the count goes from 1 to 2.
    s.Find("Parent").SetActive(true);
    s.Find("Look").SetActive(false);
    EXPECT_EQ(world.renderers().size(), 2u);
    EXPECT_FALSE(world.settings().fog) << "the second settings take over";
    s.Find("Second look").SetActive(false);
    // Compared with a freshly made component, so the check still holds if the default value is
    // changed.
    EXPECT_EQ(world.settings().fogEnd, RenderSettings().fogEnd) << "defaults without any";
}

// Where a world point lands on screen: normalised device coordinates, x right, y up, z depth.
Vec3 Project(const Camera& camera, Vec3 world, float aspect) {
    // Goes from world to camera to clip space; the division by w then gives the perspective. A
    // point level with the camera has w = 0 and cannot be projected, so callers must pass points
    // in front of it.
    glm::vec4 clip = camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(world, 1.0f);
    return Vec3(clip) / clip.w;
}

TEST(Camera, SeesRightAsRightAndUpAsUpAlongItsForward) {
    JsonScene s(Json::array(
        {{{"name", "Eye"},
          {"position", {0, 2, -10}},
          {"rotation", {0, 90, 0}},  // turned right: looks along +x
          {"components",
           Json::array(
               {{{"type", "Camera"},
                 {"fields", {{"fieldOfView", 90}, {"nearClip", 1}, {"farClip", 100}}}}})}}}));
    const Camera& eye = s.Get<Camera>("Eye");
    const float aspect = 2.0f;

    Vec3 ahead = Project(eye, {10, 2, -10}, aspect);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    // Facing +x, the camera's right is -z. With a 90 degree vertical view, a point as far up as
    // it is ahead sits on the top edge; sideways the edge is aspect times further.
    EXPECT_NEAR(Project(eye, {10, 12, -10}, aspect).y, 1.0f, 1e-5f);
    // The point is 10 ahead and 20 to the right, from z = -10 to z = -30: twice as far sideways as
    // the top edge is up, because the aspect is 2.
    EXPECT_NEAR(Project(eye, {10, 2, -30}, aspect).x, 1.0f, 1e-5f);
    // The eye is at x = 0, so x = 1 lies on the near plane and x = 100 on the far one. Depth runs
    // from -1 to 1 between them.
    EXPECT_NEAR(Project(eye, {1, 2, -10}, aspect).z, -1.0f, 1e-5f) << "near clip";
    EXPECT_NEAR(Project(eye, {100, 2, -10}, aspect).z, 1.0f, 1e-5f) << "far clip";
}

}  // namespace
}  // namespace dustrun
