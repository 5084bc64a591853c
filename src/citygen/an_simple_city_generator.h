#pragma once
// Grows a compact blob of territory on a square grid from its centre cell, merges neighbouring
// cells into two-cell, L-shaped and square buildings, then places a weighted random building
// template on every anchor cell. Cells outside the grid count as occupied, so growth and merges
// stop at the border instead of reading past it.
#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace dustrun {

class AN_SimpleCityGenerator : public Component {
  public:
    using Cell = std::array<int, 2>;  // (x, y) grid indices

    // ---- designer settings ----
    int CityZoneCount = 200;                 // growth steps; also sets the grid size, 0..100000
    int BigSectorCount = 500;                // merged buildings wanted, >= 0
    int SqareLength = 20;                    // side of a cell, m
    std::array<int, 3> CityCentre{0, 0, 0};  // world position of the centre cell, m
    std::vector<TemplateRef> List1x1;        // single-cell buildings
    std::vector<TemplateRef> List1x2;        // two cells in a row
    std::vector<TemplateRef> ListAngle;      // L of three cells
    std::vector<TemplateRef> ListSqare;      // 2 x 2 squares
    bool GenerateOnStart = false;

    // ---- run-time state ----
    int MapLength = 0;                              // side L of the grid, cells
    int CurrentBigSectorCount = 0;                  // merged buildings still wanted
    std::vector<int> IntMap;                        // L x L cell codes, element x * L + y
    std::vector<Cell> Vacant;                       // working multiset of cells
    int builtCount() const { return builtCount_; }  // buildings placed since start

    void Start() override;

    void Generate();
    void CalculateCityZone();
    void CalculateBigSectors();
    void InsertLong1x2();
    void InsertAngle();
    void InsertSqare();
    void BuildCity();
    void CheckNeighbour(int x, int y);
    // Index drawn by weight from `list`, or -1 when nothing can be drawn.
    int SelectTemplate(const std::vector<TemplateRef>& list);

    // Code of a cell; cells outside the grid read as occupied (-1).
    int Code(int x, int y) const;

  private:
    bool InGrid(int x, int y) const { return x >= 0 && y >= 0 && x < MapLength && y < MapLength; }
    void SetCode(int x, int y, int code) { IntMap[x * MapLength + y] = code; }
    void RemoveVacant(Cell cell);
    bool DrawVacant(Cell& cell);
    struct Shape {
        int code;
        int count;
        std::array<Cell, 4> offsets;  // anchor first, relative to the drawn cell
    };
    // One merge attempt: draws a cell and a shape, places it when all its cells are single
    // territory.
    void TryMerge(const Shape& first, const Shape& second);
    // Copies a template drawn from `list` onto cell (x, y), turned `turn` degrees about +y (or by
    // a drawn quarter turn).
    void Place(const char* what, const std::vector<TemplateRef>& list, int x, int y, float turn,
               bool drawQuarterTurn = false);

    int builtCount_ = 0;
    std::vector<std::string> warnedLists_;  // lists already reported as undrawable
};

}  // namespace dustrun
