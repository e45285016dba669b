// Stand-in until runner/instance builds motion planning (see motion_grids_standin.h).
#include "runner/instance/motion_grids_standin.h"

#include <cstdlib>

#include "runner/builtins/ds_grid.h"
#include "runner/builtins/ds_tables.h"
#include "runner/value/entry_points.h"
#include "runner/value/runtime_error.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/rvalue_copy.h"

namespace bw::motion_grids_standin {

// Keeps the motion-planning grids in one growable table of owned pointers and fills a grid from a
// ds_grid. A grid's index is its slot, so slots are emptied rather than removed and the other
// indices stay valid. Lookups go through MotionGrid_Get, whose null result covers both empty slots
// and indices out of range. The fill may call a script function for each cell, and that call can
// change the very tables being walked.
CGrid** g_grids = nullptr;
int32_t g_gridCount = 0;

}  // namespace bw::motion_grids_standin

using bw::motion_grids_standin::g_gridCount;
using bw::motion_grids_standin::g_grids;

CGrid::CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight)
    : left(left), top(top), cellWidth(cellWidth), cellHeight(cellHeight), columns(columns), rows(rows) {
  // Multiplied in 64 bits: 65536 by 65536 is 4294967296, which would wrap to 0 in 32 bits and slip
  // past the limit.
  const int64_t count = int64_t(columns) * rows;
  if (columns <= 0 || rows <= 0 || count > INT32_MAX) return;
  // Zeroed memory makes every cell start free. After the early return above, cells stays null and
  // Contains is false everywhere, though columns and rows keep the values given.
  cells = static_cast<int32_t*>(std::calloc(static_cast<size_t>(count), sizeof(int32_t)));
  if (cells == nullptr) std::abort();  // out of memory: the grid cannot exist
  cellCount = static_cast<int32_t>(count);
}

CGrid::~CGrid() { std::free(cells); }

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                          int32_t cellHeight) {
  // After grid 0 of two is destroyed, the next grid gets index 0 again, so an old index may come
  // to name a new grid.
  int32_t slot = 0;
  while (slot < g_gridCount && g_grids[slot] != nullptr) ++slot;
  if (slot == g_gridCount) {
    auto** grown = static_cast<CGrid**>(std::realloc(g_grids, sizeof(CGrid*) * (size_t(g_gridCount) + 1)));
    if (grown == nullptr) std::abort();  // out of memory: the table cannot grow
    g_grids = grown;
    // The new slot is emptied before the grid is built, so the table holds no uninitialised
    // pointer if that construction throws.
    g_grids[g_gridCount++] = nullptr;
  }
  g_grids[slot] = new CGrid(left, top, columns, rows, cellWidth, cellHeight);
  return slot;
}

CGrid* MotionGrid_Get(int32_t index) { return index >= 0 && index < g_gridCount ? g_grids[index] : nullptr; }

void MotionGrid_Destroy(int32_t index) {
  if (CGrid* grid = MotionGrid_Get(index)) {
    delete grid;
    // Emptying the slot makes a second destroy of the same index do nothing.
    g_grids[index] = nullptr;
  }
}

void MotionGrid_FreeAll() {
  for (int32_t i = 0; i < g_gridCount; ++i) delete g_grids[i];
  std::free(g_grids);
  g_grids = nullptr;
  // With the count back at 0, the next grid created gets index 0.
  g_gridCount = 0;
}

void MotionGrid_FromDsGrid(int32_t dsGrid, int32_t grid, const RValue* function) {
  const CDS_Array2D* source = bw::DsGridTable().Get(dsGrid);
  CGrid* target = MotionGrid_Get(grid);
  if (source == nullptr || target == nullptr) {
    Runtime_ReportError("ds_grid_to_mp_grid :: Invalid source or destination grid");
    return;
  }
  if (source->Width() != target->columns || source->Height() != target->rows) {
    Runtime_ReportError("ds_grid_to_mp_grid :: Error, grid sizes do not match");
    return;
  }
  for (int32_t y = 0; y < target->rows; ++y) {
    for (int32_t x = 0; x < target->columns; ++x) {
      const RValue* value = source->Cell(x, y);
      bool blocked;
      if (function != nullptr) {
        RValue args[3];
        args[0].flags = args[1].flags = args[2].flags = 0;
        // The function gets its own copy of the value, so args[0] does not depend on the ds_grid's
        // cell, which the call may remove.
        RValue_CopyInit(&args[0], value);
        RValue_InitReal(&args[1], x);
        RValue_InitReal(&args[2], y);
        RValue* argp[3] = {&args[0], &args[1], &args[2]};
        RValue result;
        result.flags = 0;
        RValue_InitUnset(&result);
        Method_Call(nullptr, nullptr, result, 3, *function, argp);
        RValue_ReleaseIfRef(&args[0]);
        blocked = RValue_ToBool(&result);
        // Released only after the conversion to bool has read it, and before the returns below so
        // that they leave nothing held.
        RValue_ReleaseIfRef(&result);
        // The function may have destroyed or resized either grid; the fill ends there rather
        // than touch cells that are gone.
        if (MotionGrid_Get(grid) != target) return;
        // The table lookup comes first, so source is read only while it is still in its slot. The
        // target still exists, so this cell keeps its answer and the later cells keep their old
        // values.
        if (bw::DsGridTable().Get(dsGrid) != source || source->Width() != target->columns ||
            source->Height() != target->rows) {
          target->Set(x, y, blocked ? -1 : 0);
          return;
        }
      } else {
        // A NaN is not 0, so it blocks.
        const double d = value->Kind() == KIND_REAL ? value->real : RValue_ToReal(value);
        // Any nonzero number blocks, 0.25 as well as -1, so values copied out by
        // mp_grid_to_ds_grid come back as the same cells.
        blocked = d != 0;
      }
      target->Set(x, y, blocked ? -1 : 0);
    }
  }
}
