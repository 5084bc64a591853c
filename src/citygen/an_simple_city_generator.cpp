/*
 * Plans a city as integer codes in IntMap, then clones templates from that plan. Generate runs the
 * stages in a fixed order: growth marks cells 1, merging turns some of them into an anchor code
 * (21 to 42) plus zeros, and BuildCity reads the codes back. Vacant is shared by the first two
 * stages, first as the frontier of free cells and then as the pool of merge candidates. Random
 * draws come from the engine's generator, so adding, dropping or reordering one changes the draws
 * that follow it.
 */
#include "citygen/an_simple_city_generator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"

namespace dustrun {

namespace {

// The weight a building template carries on its root's AN_CitySample (50 when not given).
int VerityOf(TemplateRef tmpl) {
    // A null entry or a template without an AN_CitySample weighs 0 and is passed over by
    // SelectTemplate, while a sample without an integer Verity counts as 50.
    if (!tmpl) return 0;
    const Json& components = tmpl->root.value("components", Json::array());
    for (const Json& c : components) {
        if (!c.is_object() || c.value("type", "") != "AN_CitySample") continue;
        // value() returns a copy, and binding it to a const reference keeps that copy alive to the
        // end of the scope.
        const Json& fields = c.value("fields", Json::object());
        if (fields.contains("Verity") && fields["Verity"].is_number_integer())
            return fields["Verity"].get<int>();
        return 50;
    }
    return 0;
}

}  // namespace

void AN_SimpleCityGenerator::Start() {
    if (GenerateOnStart) Generate();
}

int AN_SimpleCityGenerator::Code(int x, int y) const {
    return InGrid(x, y) ? IntMap[x * MapLength + y] : -1;
}

void AN_SimpleCityGenerator::Generate() {
    Vacant.clear();
    DebugLog::Write("Generating in game object : " + object().name);
    // The grid has about four cells per growth step, which leaves the blob room to spread: 200
    // steps give floor(sqrt(800)) = 28 cells a side, with the centre at 14.
    MapLength = static_cast<int>(std::floor(std::sqrt(4.0 * std::max(CityZoneCount, 0))));
    IntMap.assign(static_cast<std::size_t>(MapLength) * MapLength, 0);
    const int c = MapLength / 2;
    // SetCode does no bounds check, so an empty grid must be kept away from it.
    if (MapLength > 0) SetCode(c, c, 1);
    DebugLog::Write("Length of sqare map : " + std::to_string(MapLength) +
                    ", city centre : " + std::to_string(c) + " : " + std::to_string(c));
    CurrentBigSectorCount = BigSectorCount;
    if (MapLength == 0) return;  // CityZoneCount 0: nothing to grow or build
    // Seeds Vacant with the centre's neighbours; growth would find nothing to draw without this.
    CheckNeighbour(c, c);
    CalculateCityZone();
    CalculateBigSectors();
    BuildCity();
}

void AN_SimpleCityGenerator::CheckNeighbour(int x, int y) {
    // Keeps the frontier in step after (x, y) is claimed. A free neighbour is added again for each
    // claimed cell that touches it, so it can be listed several times and is then likelier to be
    // drawn, which favours filling gaps over long arms.
    const Cell around[4] = {{x, y + 1}, {x, y - 1}, {x + 1, y}, {x - 1, y}};
    for (const Cell& n : around) {
        if (!InGrid(n[0], n[1])) continue;  // outside the grid: occupied, never listed
        if (Code(n[0], n[1]) != 0)
            RemoveVacant(n);
        else
            Vacant.push_back(n);
    }
}

void AN_SimpleCityGenerator::RemoveVacant(Cell cell) {
    // Erases one entry only; other copies of the same cell stay listed.
    auto it = std::find(Vacant.begin(), Vacant.end(), cell);
    if (it != Vacant.end()) Vacant.erase(it);
}

bool AN_SimpleCityGenerator::DrawVacant(Cell& cell) {
    if (Vacant.empty()) return false;
    const int k = engine().random().Range(0, static_cast<int>(Vacant.size()) - 1);
    cell = Vacant[k];
    return true;
}

void AN_SimpleCityGenerator::CalculateCityZone() {
    for (int step = 0; step < CityZoneCount; ++step) {
        Cell cell;
        if (!DrawVacant(cell)) {
            DebugLog::Write("City territory has no free cell left after " + std::to_string(step) +
                            " steps");
            break;
        }
        RemoveVacant(cell);
        SetCode(cell[0], cell[1], 1);
        CheckNeighbour(cell[0], cell[1]);
    }
    DebugLog::Write("City territory calculated");
}

void AN_SimpleCityGenerator::CalculateBigSectors() {
    // Growth leaves its remaining entries in Vacant. A draw that lands on a free cell among them
    // fails the code test in TryMerge and merely uses up an attempt.
    for (int x = 0; x < MapLength; ++x)
        for (int y = 0; y < MapLength; ++y)
            if (Code(x, y) == 1) Vacant.push_back({x, y});
    if (CityZoneCount >= 1 && CurrentBigSectorCount >= 1) {
        bool stopped = false;
        for (int attempt = 0; attempt < CityZoneCount; ++attempt) {
            // The upper bound is exclusive, so the draws 0, 1 and 2 give each building form the
            // same chance.
            switch (engine().random().Range(0, 3)) {
                case 0:
                    InsertLong1x2();
                    break;
                case 1:
                    InsertAngle();
                    break;
                default:
                    InsertSqare();
                    break;
            }
            if (CurrentBigSectorCount <= 0) {
                stopped = true;
                break;
            }
        }
        if (!stopped) DebugLog::Write("Big Sectors Limit achieved");
    }
    DebugLog::Write("Big sectors calculated");
}

void AN_SimpleCityGenerator::TryMerge(const Shape& first, const Shape& second) {
    Cell cell;
    if (!DrawVacant(cell)) return;
    // Picks one of the two orientations evenly; the other is not tried if this one does not fit.
    const int o = engine().random().Range(0, 2);
    const Shape& shape = o == 0 ? first : second;
    auto fits = [&](const Shape& s) {
        for (int i = 0; i < s.count; ++i)
            if (Code(cell[0] + s.offsets[i][0], cell[1] + s.offsets[i][1]) != 1) return false;
        return true;
    };
    // All cells are tested before one is written, so a failed attempt leaves the map unchanged.
    // Cells outside the grid read -1 and fail as well.
    if (!fits(shape)) return;
    for (int i = 0; i < shape.count; ++i) {
        const Cell at{cell[0] + shape.offsets[i][0], cell[1] + shape.offsets[i][1]};
        // Only the anchor keeps a code, and the other cells drop to 0 so that BuildCity places one
        // building for the group. Shape 21 drawn at (5, 7) sets (5, 7) to 21 and (6, 7) to 0.
        SetCode(at[0], at[1], i == 0 ? shape.code : 0);
        RemoveVacant(at);
    }
    --CurrentBigSectorCount;
}

void AN_SimpleCityGenerator::InsertLong1x2() {
    TryMerge({21, 2, {{{0, 0}, {1, 0}}}}, {22, 2, {{{0, 0}, {0, 1}}}});
}

void AN_SimpleCityGenerator::InsertAngle() {
    TryMerge({31, 3, {{{0, 0}, {1, 0}, {0, 1}}}}, {32, 3, {{{0, 0}, {0, 1}, {-1, 0}}}});
}

void AN_SimpleCityGenerator::InsertSqare() {
    TryMerge({41, 4, {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}},
             {42, 4, {{{0, 0}, {0, -1}, {-1, 0}, {-1, -1}}}});
}

int AN_SimpleCityGenerator::SelectTemplate(const std::vector<TemplateRef>& list) {
    int total = 0;
    // Negative weights count as 0 here and in the loop below; the two sums must agree for the draw
    // to map onto an index.
    for (TemplateRef t : list) total += std::max(VerityOf(t), 0);
    const int r = engine().random().Range(1, total);
    if (r < 1) return -1;
    int running = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        // Walks the cumulative weights. With 50, 0 and 30, r = 50 picks index 0 and r = 51 picks
        // index 2; the zero entry never raises the sum, so it cannot be chosen.
        running += std::max(VerityOf(list[k]), 0);
        if (running >= r) return static_cast<int>(k);
    }
    return -1;
}

void AN_SimpleCityGenerator::Place(const char* what, const std::vector<TemplateRef>& list, int x,
                                   int y, float turn, bool drawQuarterTurn) {
    const int k = SelectTemplate(list);
    if (k < 0 || !list[k]) {
        // Each list is reported once per generator, since otherwise every affected cell would
        // write a log line. The search compares text, not pointers.
        if (std::find(warnedLists_.begin(), warnedLists_.end(), what) == warnedLists_.end()) {
            warnedLists_.push_back(what);
            DebugLog::Write(std::string("City generator ") + object().name + ": " + what +
                            " has no template to draw from; those cells stay empty");
        }
        return;
    }
    // Single cells get one of the four quarter turns, drawn after the template.
    if (drawQuarterTurn) turn = static_cast<float>(engine().random().Range(0, 4) * 90);
    const int c = MapLength / 2;
    // Grid y runs along world z. With cells of 20 m and the centre at 14, x = 16 lies 40 m along
    // +x from CityCentre.
    const Vec3 position(static_cast<float>(CityCentre[0] + SqareLength * (x - c)),
                        static_cast<float>(CityCentre[1]),
                        static_cast<float>(CityCentre[2] + SqareLength * (y - c)));
    // Copies hang under the generator (at their world pose) so that the city can be hidden
    // or found as one.
    scene().Clone(*list[k], position, EulerDegrees(Vec3(0.0f, turn, 0.0f)), &transform());
    ++builtCount_;
}

void AN_SimpleCityGenerator::BuildCity() {
    // The outermost ring is skipped: for a side of 28, x and y run from 1 to 26.
    for (int x = 1; x <= MapLength - 2; ++x) {
        for (int y = 1; y <= MapLength - 2; ++y) {
            switch (Code(x, y)) {
                case 1:
                    Place("List1x1", List1x1, x, y, 0.0f, true);
                    break;
                case 21:
                    Place("List1x2", List1x2, x, y, 0.0f);
                    break;
                case 22:
                    // Templates are laid out for the first orientation of each pair. Turning by
                    // -90 degrees takes +x to +z, which carries the cells of 21 onto those of 22
                    // and, below, 31 onto 32; 180 degrees carries 41 onto 42.
                    Place("List1x2", List1x2, x, y, -90.0f);
                    break;
                case 31:
                    Place("ListAngle", ListAngle, x, y, 0.0f);
                    break;
                case 32:
                    Place("ListAngle", ListAngle, x, y, -90.0f);
                    break;
                case 41:
                    Place("ListSqare", ListSqare, x, y, 0.0f);
                    break;
                case 42:
                    Place("ListSqare", ListSqare, x, y, 180.0f);
                    break;
                default:
                    break;
            }
        }
    }
    DebugLog::Write("City was built");
}

}  // namespace dustrun
