// The grid city generator on small scenes: territory growth, merges, the border, template
// weights, thinning of copies, and one town per seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "citygen/an_simple_city_generator.h"
#include "citygen/an_simple_destroy.h"
#include "platform/core/log.h"
#include "support/test_engine.h"

namespace dustrun {
namespace {

// Writes template and scene JSON into a test engine, runs the generator on it and checks what it
// leaves behind: the IntMap grid, the Vacant list, its counters, the log and the copies under
// Town. Scene() has to come before Count(), which looks Town up in the scene loaded last. Several
// tests call Generate() first to size the grid, then overwrite IntMap or Vacant and run a single
// stage by hand. Cell (x, y) sits at IntMap[x * MapLength + y].
class CityGenerator : public ::testing::Test {
  protected:
    CityGenerator() {
        t.WriteAsset("templates/a.json", Building("A", 50));
        t.WriteAsset("templates/b.json", Building("B", 50));
        t.WriteAsset("templates/one.json", Building("One", 1));
        t.WriteAsset("templates/two.json", Building("Two", 1));
        // Rows must lose four of its five children to LeaveCount 1. Kept and Gone take the two
        // ends of Chance, 99 and -1, so one object stays and the other goes.
        t.WriteAsset("templates/thin.json", R"({"root": {"name": "Thin", "children": [
            {"name": "Rows", "components": [{"type": "AN_SimpleDestroy", "fields": {"DestroyChildrens": true, "LeaveCount": 1}}],
             "children": [{"name": "R0"}, {"name": "R1"}, {"name": "R2"}, {"name": "R3"}, {"name": "R4"}]},
            {"name": "Kept", "components": [{"type": "AN_SimpleDestroy", "fields": {"Chance": 99}}]},
            {"name": "Gone", "components": [{"type": "AN_SimpleDestroy", "fields": {"Chance": -1}}]}]}})");
    }
    static std::string Building(const std::string& name, int verity) {
        return R"({"root": {"name": ")" + name +
               R"(", "components": [{"type": "AN_CitySample", "fields": {"Verity": )" +
               std::to_string(verity) + "}}]}}";
    }
    // A scene holding one generator with `fields`; the generator is returned.
    AN_SimpleCityGenerator* Scene(const std::string& fields) {
        // Assets are parsed once per run, so every scene gets a file of its own.
        const std::string file = "scenes/city" + std::to_string(++scenes) + ".json";
        t.WriteAsset(file, R"({"objects": [{"name": "Town", "components": [
            {"type": "AN_SimpleCityGenerator", "fields": )" +
                               fields + "}]}]}");
        // Assigning here destroys the scene loaded before, so a generator pointer from an earlier
        // call must not be used after this one.
        scene = t.LoadScene(file);
        return scene->Find("Town")->Find<AN_SimpleCityGenerator>();
    }
    // Copies of a template hang under the generator's object.
    int Count(const std::string& name) const {
        int n = 0;
        for (Transform* child : scene->Find("Town")->transform().children())
            if (child->object().name == name && !child->object().destroyed()) ++n;
        return n;
    }
    static int Territory(const AN_SimpleCityGenerator& g) {
        return static_cast<int>(
            std::count_if(g.IntMap.begin(), g.IntMap.end(), [](int c) { return c != 0; }));
    }
    test::TestEngine t;
    std::unique_ptr<dustrun::Scene> scene;
    int scenes = 0;
};

// A bare run of fields without braces, so a test can put its own fields in front, followed by a
// comma. With no list empty, every anchor inside the ring gets a copy.
constexpr const char* kAllLists =
    R"("List1x1": ["@templates/a.json", "@templates/b.json"], "List1x2": ["@templates/a.json"],
       "ListAngle": ["@templates/a.json"], "ListSqare": ["@templates/b.json"])";

TEST_F(CityGenerator, DefaultRunLogsItsGridAndBuildsEveryAnchorInsideTheOuterRing) {
    DebugLog::Clear();
    auto* g = Scene(std::string("{") + kAllLists + "}");
    g->Generate();
    // The side is the square root of four times the zone count, cut to a whole number: 200 zones
    // give sqrt(800) = 28.28, so 28.
    EXPECT_EQ(g->MapLength, 28);
    EXPECT_TRUE(DebugLog::Contains("Generating in game object : Town"));
    EXPECT_TRUE(DebugLog::Contains("Length of sqare map : 28, city centre : 14 : 14"));
    for (const char* line : {"City territory calculated", "Big Sectors Limit achieved",
                             "Big sectors calculated", "City was built"})
        EXPECT_TRUE(DebugLog::Contains(line)) << line;
    int anchors = 0;
    for (int x = 1; x <= 26; ++x)
        for (int y = 1; y <= 26; ++y) anchors += g->Code(x, y) != 0;
    EXPECT_EQ(g->builtCount(), anchors);
    EXPECT_EQ(Count("A") + Count("B"), anchors);
    // Merges leave every cell of a building but its anchor at 0, so territory shrinks below
    // the 201 cells growth can reach.
    EXPECT_LE(Territory(*g), 201);
    EXPECT_GT(g->CurrentBigSectorCount, 0);
}

TEST_F(CityGenerator, SmallCountsReachTheBorderAndStillComplete) {
    // The sides come out as 2, 2, 3, 4, 4, 5 and 6, small enough for growth to meet the edge.
    for (int zones : {1, 2, 3, 4, 5, 8, 12}) {
        SCOPED_TRACE(zones);
        DebugLog::Clear();
        auto* g = Scene(std::string("{\"CityZoneCount\": ") + std::to_string(zones) + ", " +
                        kAllLists + "}");
        g->Generate();
        EXPECT_EQ(g->MapLength, static_cast<int>(std::sqrt(4.0 * zones)));
        // The centre is taken before growth starts, which adds the one to the zone count.
        EXPECT_LE(Territory(*g), zones + 1);
        // The grid is one flat array, so a y equal to MapLength would land in the next row instead
        // of failing; cells off the grid must stay out of the list.
        for (const auto& cell : g->Vacant) {
            EXPECT_GE(cell[0], 0);
            EXPECT_GE(cell[1], 0);
            EXPECT_LT(cell[0], g->MapLength);
            EXPECT_LT(cell[1], g->MapLength);
        }
        EXPECT_TRUE(DebugLog::Contains("City was built"));
    }
}

TEST_F(CityGenerator, TheOuterRingIsNeverBuiltAndEveryInnerCellIsAtItsPlace) {
    auto* g = Scene(std::string(R"({"CityZoneCount": 16, "CityCentre": [100, 3, -50], )") +
                    kAllLists + "}");
    g->Generate();
    ASSERT_EQ(g->MapLength, 8);  // centre cell (4, 4)
    // Territory on every cell, the ring included, as growth that reached the border leaves it.
    g->IntMap.assign(g->IntMap.size(), 1);
    // The buildings from Generate() are still children of Town, so only those from this index on
    // belong to the BuildCity() call below.
    const std::size_t before = scene->Find("Town")->transform().children().size();
    g->BuildCity();
    const auto& children = scene->Find("Town")->transform().children();
    ASSERT_EQ(children.size() - before, 36u) << "the 6 x 6 cells inside the ring";
    // Sets ignore build order. With 36 new children and 36 different wanted places, equal sets
    // mean one building per cell.
    std::set<std::pair<int, int>> built, wanted;
    for (std::size_t i = before; i < children.size(); ++i) {
        const Vec3 p = children[i]->position();
        EXPECT_FLOAT_EQ(p.y, 3.0f);
        built.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
    }
    // Cells are 20 units apart around the centre cell: x = 1 gives 100 + 20 * (1 - 4) = 40 and x =
    // 6 gives 140, while y runs from -110 to -10 in z.
    for (int x = 1; x <= 6; ++x)
        for (int y = 1; y <= 6; ++y) wanted.insert({100 + 20 * (x - 4), -50 + 20 * (y - 4)});
    EXPECT_EQ(built, wanted);
}

TEST_F(CityGenerator, TheCentreIsTerritoryBeforeAnyGrowthAndNeighboursAreListedOncePerSide) {
    auto* g = Scene(std::string("{\"CityZoneCount\": 16, ") + kAllLists + "}");
    g->Generate();
    // Re-run the opening by hand: a fresh grid with only the centre taken.
    g->IntMap.assign(g->IntMap.size(), 0);
    g->Vacant.clear();
    const int c = g->MapLength / 2;
    g->IntMap[c * g->MapLength + c] = 1;
    g->CheckNeighbour(c, c);
    EXPECT_EQ(g->Vacant.size(), 4u);
    // Taking (c, c+1) lists its free neighbours; (c+1, c+1) is now beside two territory cells.
    g->IntMap[c * g->MapLength + c + 1] = 1;
    g->CheckNeighbour(c, c + 1);
    // This lists (c+1, c+1) a second time. The list keeps repeats, so removing duplicates in
    // CheckNeighbour would break the count of 2.
    g->IntMap[(c + 1) * g->MapLength + c] = 1;
    g->CheckNeighbour(c + 1, c);
    EXPECT_EQ(
        std::count(g->Vacant.begin(), g->Vacant.end(), AN_SimpleCityGenerator::Cell{c + 1, c + 1}),
        2);
}

TEST_F(CityGenerator, AMergeOnACellThatIsNoLongerSingleChangesNothing) {
    auto* g = Scene(std::string("{\"CityZoneCount\": 16, ") + kAllLists + "}");
    g->Generate();
    const std::vector<int> before = g->IntMap;
    const int wanted = g->CurrentBigSectorCount;
    g->Vacant.assign(1, {0, 0});  // a corner cell, never territory: the only cell to draw
    // Each merge draws from Vacant and so gets a cell of code 0; it has to leave both the grid and
    // the counter alone.
    g->InsertLong1x2();
    g->InsertAngle();
    g->InsertSqare();
    EXPECT_EQ(g->IntMap, before);
    EXPECT_EQ(g->CurrentBigSectorCount, wanted);
}

TEST_F(CityGenerator, WeightsFollowTheRunningSumAndTheLastEntryLosesOneDraw) {
    auto* g = Scene("{}");
    const Template* one = &t.engine->assets().GetTemplate("templates/one.json");
    const Template* two = &t.engine->assets().GetTemplate("templates/two.json");
    const Template* a = &t.engine->assets().GetTemplate("templates/a.json");
    const Template* b = &t.engine->assets().GetTemplate("templates/b.json");
    int second = 0;
    // SelectTemplate returns an index into the list. The running sum already reaches r = 1 at the
    // first entry, so the second never comes up.
    for (int i = 0; i < 400; ++i) second += g->SelectTemplate({one, two}) == 1;
    EXPECT_EQ(second, 0);  // weights 1, 1: r = rand(1, 2) is always 1
    int firsts = 0;
    // The weights add up to 100 and the upper bound is left out, so r runs from 1 to 99. The first
    // entry takes 50 of these and the second 49.
    for (int i = 0; i < 2000; ++i) firsts += g->SelectTemplate({a, b}) == 0;
    EXPECT_NEAR(firsts / 2000.0, 50.0 / 99.0, 0.05);  // draws 1..50 of 1..99
    EXPECT_EQ(g->SelectTemplate({}), -1);
}

TEST_F(CityGenerator, AnEmptyListBuildsNothingForItsCodesAndSaysSoOnce) {
    DebugLog::Clear();
    auto* g = Scene(R"({"List1x1": ["@templates/a.json"]})");
    g->Generate();
    EXPECT_EQ(Count("A"), g->builtCount());
    const std::string line = "City generator Town: ListSqare has no template to draw from";
    EXPECT_TRUE(DebugLog::Contains(line));
    EXPECT_TRUE(DebugLog::Contains("City was built"));
}

TEST_F(CityGenerator, OneSeedGivesOneTown) {
    std::vector<int> first;
    for (int run = 0; run < 2; ++run) {
        // A new engine per run restarts the random sequence; the fixture's own engine would carry
        // on from where the first town left it.
        test::TestEngine fresh;  // same seed as every test engine
        fresh.WriteAsset("templates/a.json", Building("A", 50));
        fresh.WriteAsset("scenes/city.json", R"({"objects": [{"name": "Town", "components": [
            {"type": "AN_SimpleCityGenerator", "fields": {"List1x1": ["@templates/a.json"], "GenerateOnStart": true}}]}]})");
        auto s = fresh.LoadScene("scenes/city.json");
        test::TestEngine::Run(*s, 1);
        auto* g = s->Find("Town")->Find<AN_SimpleCityGenerator>();
        if (run == 0)
            first = g->IntMap;
        else
            EXPECT_EQ(g->IntMap, first);
    }
}

TEST_F(CityGenerator, ThinningKeepsLeaveCountChildrenAndDrawsTheObjectsFate) {
    auto* g = Scene("{}");
    (void)g;
    const Template* thin = &t.engine->assets().GetTemplate("templates/thin.json");
    SceneObject* copy = scene->Clone(*thin, Vec3(0.0f), Quat(1, 0, 0, 0));
    // One step is enough for the thinning to take effect, removal from the child list included.
    test::TestEngine::Run(*scene, 1);
    EXPECT_EQ(copy->FindChild("Rows")->transform().children().size(), 1u);
    EXPECT_NE(copy->FindChild("Kept"), nullptr);
    EXPECT_EQ(copy->FindChild("Gone"), nullptr);
}

}  // namespace
}  // namespace dustrun
