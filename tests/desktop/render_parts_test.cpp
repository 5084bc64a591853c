// The renderer's pure parts: terrain level of detail, tree culling and the ground kept free of
// decoration, road curves and trails.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "desktop/terrain_decoration.h"
#include "desktop/terrain_lod.h"
#include "platform/render/render_world.h"
#include "platform/render/road_ribbon.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/json_scene.h"

namespace dustrun {
namespace {

TEST(TerrainLod, CoarserWithDistanceAndWithMorePixelError) {
    // Entry 0 is the finest level and the errors grow from there; the coarsest level whose error
    // stays within pixelError on screen is expected.
    const std::vector<float> errors = {0.0f, 0.1f, 0.4f, 1.2f, 3.0f};  // m per level
    // 720 px, 60 degrees: 1 m at 100 m covers about 6.2 px.
    EXPECT_NEAR(ScreenSpaceError(1.0f, 100.0f, 720.0f, 60.0f), 6.235f, 0.01f);
    struct Case {
        float distance, pixelError;
        int level;
    } cases[] = {
        {0.0f, 1000.0f, 0},  // standing in the chunk: finest
        {5.0f, 4.0f, 0},    {60.0f, 4.0f, 1},  {100.0f, 4.0f, 2},  {200.0f, 4.0f, 3},
        {600.0f, 4.0f, 4},  {200.0f, 1.0f, 1}, {100.0f, 40.0f, 4},  // a rough shape quality
                                                                    // coarsens sooner
    };
    // At 60 m an error of 1 m covers 10.4 px: level 1 covers 1.04 px and level 2 covers 4.16, just
    // over the limit of 4, so level 1 is picked. At 200 m the factor is 3.12 and level 3 fits with
    // 3.74.
    for (const Case& c : cases)
        EXPECT_EQ(SelectTerrainLod(errors, c.distance, 720.0f, 60.0f, c.pixelError), c.level)
            << c.distance << " m, " << c.pixelError << " px";
}

TEST(TerrainDecoration, TreesAreKeptWithinTheDistanceOnlyAndMaskedGroundIsFree) {
    std::vector<TreeInstance> trees;
    for (int i = 0; i < 10; ++i) {
        TreeInstance t;
        t.position = Vec3(static_cast<float>(i) * 20.0f, 3.0f, 0.0f);
        t.kind = i % 2 ? TreeKind::Broadleaf : TreeKind::Pine;
        trees.push_back(t);
    }
    std::vector<DecorationInstance> lists[static_cast<int>(TreeKind::Count)];
    // The camera is 47 m above the trees, so the one at 80 m is 93 m away in a straight line. It
    // counts because distance is measured over the ground. Even indices are pines, giving three of
    // them and two broadleaf trees.
    EXPECT_EQ(CullTrees(trees, Vec3(0, 50, 0), 90.0f, lists), 5) << "0, 20, 40, 60 and 80 m";
    EXPECT_EQ(lists[0].size(), 3u);
    EXPECT_EQ(lists[1].size(), 2u);
    // The tree stands 3 m above the camera and the limit is 0, so height is ignored here too and
    // the limit itself is included.
    EXPECT_EQ(CullTrees(trees, Vec3(0, 0, 0), 0.0f, lists), 1) << "only the one at the camera";

    DecorationMask mask;
    for (int i = 0; i < 200; ++i)
        mask.discs.push_back({{static_cast<float>(i) * 2.0f, 0.0f}, 6.0f});
    mask.boxes.push_back({{-50, -50}, {-40, -40}});
    mask.Finalize();
    // The nearest discs are centred at x 100 and 102. From 101, 5 they are 5.1 m away, inside the
    // 6 m radius; from 101, 7 they are 7.07 m away, outside it but within 6 + 2 with the margin.
    EXPECT_TRUE(mask.Blocked(101.0f, 5.0f, 0.0f));
    EXPECT_FALSE(mask.Blocked(101.0f, 7.0f, 0.0f));
    EXPECT_TRUE(mask.Blocked(101.0f, 7.0f, 2.0f)) << "within the margin";
    EXPECT_TRUE(mask.Blocked(-45.0f, -45.0f, 0.0f));
    EXPECT_FALSE(mask.Blocked(-60.0f, 60.0f, 1.0f));
}

TEST(TerrainDecoration, RoadPiecesKeepTheirTurnedScaledRectangleFree) {
    // A road piece as the open map lays it (a unit box scaled to 12 m by 20 m, turned 30
    // degrees), a 60 m pad wider than one row of discs, and one switched off.
    test::JsonScene s(Json::array({
        {{"name", "Road"},
         {"position", {10, 0, 0}},
         {"rotation", {0, 30, 0}},
         {"scale", {12, 0.06, 20}},
         {"components", Json::array({{{"type", "RoadPiece"}}})}},
        {{"name", "Pad"},
         {"position", {200, 0, 0}},
         {"components",
          Json::array({{{"type", "RoadPiece"}, {"fields", {{"sizeX", 60}, {"sizeZ", 60}}}}})}},
        {{"name", "Off"},
         {"position", {-200, 0, 0}},
         {"active", false},
         {"components", Json::array({{{"type", "RoadPiece"}}})}},
    }));
    DecorationMask mask = BuildDecorationMask(s.scene().System<RenderWorld>());
    const float c = std::cos(glm::radians(30.0f)), sn = std::sin(glm::radians(30.0f));
    // Turns by 30 degrees about y and shifts by the road's 10 m: 5.5 across, 9 along lands at x
    // 19.26, z 5.04.
    auto road = [&](float across, float along) {  // a point in the road's own frame
        return Vec2(10.0f + across * c + along * sn, -across * sn + along * c);
    };
    for (auto [across, along] : {std::pair{0.0f, 0.0f}, {5.5f, 9.0f}, {-5.5f, -9.0f}}) {
        Vec2 p = road(across, along);
        EXPECT_TRUE(mask.Blocked(p.x, p.y, 0.0f)) << across << " across, " << along << " along";
    }
    // The sides are held tightly, 0.6 m past the 6 m half width; the end more loosely, 7 m past
    // the 10 m half length.
    for (auto [across, along] : {std::pair{6.6f, 0.0f}, {-6.6f, 5.0f}, {0.0f, 17.0f}}) {
        Vec2 p = road(across, along);
        EXPECT_FALSE(mask.Blocked(p.x, p.y, 0.0f)) << across << " across, " << along << " along";
    }
    // One metre inside the pad's edges at 170 and 230, plus its middle lines, so coverage must
    // reach the corners as well as the centre.
    for (float x : {171.0f, 200.0f, 229.0f})
        for (float z : {-29.0f, 0.0f, 29.0f})
            EXPECT_TRUE(mask.Blocked(x, z, 0.0f)) << x << ", " << z;
    EXPECT_FALSE(mask.Blocked(200.0f, 40.0f, 0.0f));
    EXPECT_FALSE(mask.Blocked(-200.0f, 0.0f, 0.0f)) << "an inactive piece keeps nothing free";
}

TEST(RoadRibbon, TheCurvePassesThroughItsWaypointsAndCloses) {
    std::vector<Vec3> square = {{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}};
    std::vector<Vec3> line = SampleCatmullRom(square, true, 2.0f);
    ASSERT_GT(line.size(), 60u);
    EXPECT_EQ(line.front(), square[0]);
    EXPECT_EQ(line.back(), square[0]) << "closed";
    for (const Vec3& w : square) {
        float nearest = 1e9f;
        for (const Vec3& p : line) nearest = std::min(nearest, glm::distance(p, w));
        EXPECT_LT(nearest, 1e-3f);
    }
    for (std::size_t i = 1; i < line.size(); ++i)
        EXPECT_LT(glm::distance(line[i], line[i - 1]), 2.5f);
    // A lone waypoint has no curve to sample and comes back as one point, even with closing asked
    // for.
    EXPECT_EQ(SampleCatmullRom({{1, 2, 3}}, true, 2.0f).size(), 1u);
}

TEST(TrailRenderer, LaysPointsAsItMovesKeepsThemAndDropsTheOldestWhenFull) {
    test::JsonScene s(Json::array(
        {{{"name", "Trail"},
          {"components",
           Json::array({{{"type", "TrailRenderer"},
                         {"fields", {{"maxPoints", 4}, {"minVertexDistance", 1.0}}}}})}}}));
    TrailRenderer& t = s.Get<TrailRenderer>("Trail");
    Transform& at = s.Find("Trail").transform();
    t.Sample();
    for (float z : {0.4f, 0.8f}) {
        at.SetPosition(Vec3(0, 0, z));
        t.Sample();
    }
    EXPECT_EQ(t.pointCount(), 2) << "the head follows until a metre is laid";
    EXPECT_FLOAT_EQ(t.point(1).position.z, 0.8f);
    // Each step is over the 1 m minimum, so the start, 1.5, 3, 4.5 and 6 make five points for four
    // places and the one at the start goes.
    for (float z : {1.5f, 3.0f, 4.5f, 6.0f}) {
        at.SetPosition(Vec3(0, 0, z));
        t.Sample();
    }
    EXPECT_EQ(t.pointCount(), 4);
    EXPECT_FLOAT_EQ(t.point(3).position.z, 6.0f);
    EXPECT_GT(t.point(0).position.z, 0.0f) << "the oldest went";
    auto v = t.version();
    t.Sample();
    EXPECT_EQ(t.version(), v) << "standing still lays nothing";
    // The next move is 3 m, enough to lay a point if the trail were still emitting.
    t.emitting = false;
    at.SetPosition(Vec3(0, 0, 9));
    t.Sample();
    EXPECT_FLOAT_EQ(t.point(3).position.z, 6.0f) << "a finished trail stays where it was";
}

}  // namespace
}  // namespace dustrun
