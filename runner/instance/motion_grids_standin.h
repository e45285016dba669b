#pragma once
// Stand-in until runner/instance builds motion planning: the motion-planning grid record, its
// table and cell access, and the fill from a ds_grid; runner/instance completes it with the
// mp_grid built-ins and the path search.
//
// A grid covers a rectangle of the room with equal cells, each 0 (free) or -1 (blocked), kept
// column-major: the cell at column h, row v is element v + h * rows.

#include <cstdint>

#include "runner/value/rvalue.h"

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

  int32_t left, top;
  int32_t cellWidth, cellHeight;
  int32_t columns, rows;
  int32_t* cells = nullptr;
  int32_t cellCount = 0;
};

// The grid table: a new grid takes the first empty slot, else the table grows by one slot.
int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                          int32_t cellHeight);
// Deletes the grid; its slot becomes empty. Indices naming no grid are ignored.
void MotionGrid_Destroy(int32_t index);
// Null for an index outside the table or an empty slot.
CGrid* MotionGrid_Get(int32_t index);
// Deletes every grid and the table.
void MotionGrid_FreeAll();

// Blocks or frees every cell of the motion-planning grid from the ds_grid of the same size: with a
// function, blocked where it returns true for (value, x, y); without, where the value is not 0.
// Reports a missing grid or differing sizes and changes nothing then.
void MotionGrid_FromDsGrid(int32_t dsGrid, int32_t grid, const RValue* function);
