#pragma once
// Motion-planning grids: a rectangle of the room cut into equal cells, each 0 (free) or -1
// (blocked), kept column-major (the cell at column h, row v is element v + h * rows). Scripts
// block cells by hand, by rectangle or by the shapes of instances and ask for a path between two
// points: a breadth-first flood over the cells (every step costs the same, diagonals included)
// whose route is written into a path. The grids live in a table indexed by the number
// mp_grid_create returns.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class CInstance;
class PathAsset;

class CGrid {
 public:
  // Sizes of zero or less, or whose cell count does not fit 32 bits, give no cells.
  CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
  virtual ~CGrid();
  CGrid(const CGrid&) = delete;
  CGrid& operator=(const CGrid&) = delete;

  bool Contains(int32_t column, int32_t row) const {
    return cells != nullptr && static_cast<uint32_t>(column) < static_cast<uint32_t>(columns) &&
           static_cast<uint32_t>(row) < static_cast<uint32_t>(rows);
  }
  // -1 outside the grid.
  int32_t Get(int32_t column, int32_t row) const {
    return Contains(column, row) ? cells[row + int64_t(column) * rows] : -1;
  }
  // Does nothing outside the grid.
  void Set(int32_t column, int32_t row, int32_t value) {
    if (Contains(column, row)) cells[row + int64_t(column) * rows] = value;
  }
  void SetAll(int32_t value);
  // Every cell the rectangle between the two room points covers gets the value.
  void SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
  // Blocks the cells that the target's live instances cover: by their boxes, or by their shapes
  // when precise (or when the instance's mask is a rotated rectangle).
  void AddInstances(int32_t target, bool precise, CInstance* self, CInstance* other);
  // Searches from the start point's cell to the goal point's; on success writes the route into
  // the path (the exact start, the centres of the cells between, the exact goal) and returns
  // true. The path is left alone otherwise.
  bool FindPath(PathAsset* path, int32_t xStart, int32_t yStart, int32_t xGoal, int32_t yGoal,
                bool allowDiagonal);

  int32_t left, top;
  int32_t cellWidth, cellHeight;
  int32_t columns, rows;
  int32_t* cells = nullptr;
  int32_t cellCount = 0;

 private:
  // The cell of a room point; false when it lies outside the grid.
  bool CellOf(int32_t x, int32_t y, int32_t* column, int32_t* row) const;
};

namespace bw {
// The grid table: a new grid takes the first empty slot, else the table grows by one slot.
int32_t Instance_MotionGridCreate(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                          int32_t cellHeight);
// Deletes the grid; its slot becomes empty. Indices naming no grid are ignored.
void Instance_MotionGridDestroy(int32_t index);
// Null for an index outside the table or an empty slot.
CGrid* Instance_MotionGridGet(int32_t index);
// Deletes every grid and the table.
void MotionGrid_FreeAll();
// The number of grids, the highest filled index (-1 when none) and the table's length.
void MotionGrid_Stats(int32_t* count, int32_t* maxIndex, int32_t* allocated);

// Blocks or frees every cell of the motion-planning grid from the ds_grid of the same size: with a
// function, blocked where it returns true for (value, x, y); without, where the value is not 0.
// Reports a missing grid or differing sizes and changes nothing then.
void MotionGrid_FromDsGrid(int32_t dsGrid, int32_t grid, const RValue* function);

// The mp_grid built-ins, registered in the game group.
void Instance_MotionGridBuiltinsRegister();
}  // namespace bw
