// The mp_grid built-ins: grids of free and blocked cells, their edits, the path search between
// two points, drawing, and the copy into a ds_grid.

#include <cmath>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_tables.h"
#include "runner/base/draw_depth.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/base/instance.h"
#include "runner/instance/motion_grid.h"
#include "runner/base/path_asset.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// Exposes the motion-planning grids to scripts as mp_grid functions, all sharing one signature. A
// script holds a grid as an integer index; each built-in after mp_grid_create turns args[0] back
// into a grid and hands the work to it. Cells are 0 when free and -1 when blocked, which the edits
// write and the drawing and copying read back. A missing grid is mostly passed over quietly; only
// the copy into a ds_grid reports it. The functions can be found by name once
// Instance_MotionGridBuiltinsRegister has run.
#define BW_MP_GRID_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
// Keeps unused-parameter warnings quiet; args is left out because every built-in here reads it.
#define BW_MP_UNUSED (void)result, (void)self, (void)other, (void)argc

// The pointer is null when the index names no grid, so callers test it before use. It is looked up
// afresh on each call and not kept, since a destroyed grid's slot can hold a different grid later.
CGrid* GridArg(const RValue* args) { return Instance_MotionGridGet(Arg_GetInt32(args, 0)); }

BW_MP_GRID_BUILTIN(mp_grid_create) {
  BW_MP_UNUSED;
  Value_ResultSetReal(result, Instance_MotionGridCreate(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                           Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)));
}
BW_MP_GRID_BUILTIN(mp_grid_destroy) {
  BW_MP_UNUSED;
  Instance_MotionGridDestroy(Arg_GetInt32(args, 0));
}
BW_MP_GRID_BUILTIN(mp_grid_clear_all) {
  BW_MP_UNUSED;
  if (CGrid* g = GridArg(args)) g->SetAll(0);
}

// Takes a column and row, not room positions. Both are read before the null test, so the arguments
// are converted even when the grid is missing.
void SetCell(const RValue* args, int32_t value) {
  CGrid* g = GridArg(args);
  const int32_t column = Arg_GetInt32(args, 1);
  const int32_t row = Arg_GetInt32(args, 2);
  if (g != nullptr) g->Set(column, row, value);
}
// Unlike SetCell, takes two corners in room positions. With 10-pixel cells and the grid at (0, 0),
// the corners (20, 0) and (20, 39) cover column 2, rows 0 to 3.
void SetRectangle(const RValue* args, int32_t value) {
  CGrid* g = GridArg(args);
  const int32_t x1 = Arg_GetInt32(args, 1), y1 = Arg_GetInt32(args, 2);
  const int32_t x2 = Arg_GetInt32(args, 3), y2 = Arg_GetInt32(args, 4);
  if (g != nullptr) g->SetRectangle(x1, y1, x2, y2, value);
}
BW_MP_GRID_BUILTIN(mp_grid_clear_cell) {
  BW_MP_UNUSED;
  SetCell(args, 0);
}
BW_MP_GRID_BUILTIN(mp_grid_clear_rectangle) {
  BW_MP_UNUSED;
  SetRectangle(args, 0);
}
BW_MP_GRID_BUILTIN(mp_grid_add_cell) {
  BW_MP_UNUSED;
  SetCell(args, -1);
}
BW_MP_GRID_BUILTIN(mp_grid_add_rectangle) {
  BW_MP_UNUSED;
  SetRectangle(args, -1);
}
BW_MP_GRID_BUILTIN(mp_grid_add_instances) {
  BW_MP_UNUSED;
  CGrid* g = GridArg(args);
  const int32_t target = Arg_GetInt32(args, 1);
  const bool precise = Arg_GetBool(args, 2);
  if (g != nullptr) g->AddInstances(target, precise, self, other);
}
BW_MP_GRID_BUILTIN(mp_grid_get_cell) {
  BW_MP_UNUSED;
  // Set first so that a missing grid reads -1, the same answer as a blocked cell or one outside
  // the grid.
  Value_ResultSetReal(result, -1);
  CGrid* g = GridArg(args);
  const int32_t column = Arg_GetInt32(args, 1);
  const int32_t row = Arg_GetInt32(args, 2);
  if (g != nullptr) Value_ResultSetReal(result, g->Get(column, row));
}
BW_MP_GRID_BUILTIN(mp_grid_path) {
  BW_MP_UNUSED;
  CGrid* g = GridArg(args);
  const int32_t pathIndex = Arg_GetInt32(args, 1);
  // Tested before the path is looked up, so a missing grid gives 0 without an error even when the
  // path is missing too.
  if (g == nullptr) {
    Value_ResultSetReal(result, 0);
    return;
  }
  PathAsset* path = PathAsset_Get(pathIndex);
  // The result is not written here, so the caller sees it unset rather than 0, which would mean
  // that no route was found.
  if (path == nullptr) {
    Runtime_ReportError("Trying to assign to a non-existing path.");
    return;
  }
  const int32_t xs = Arg_GetInt32(args, 2), ys = Arg_GetInt32(args, 3);
  const int32_t xg = Arg_GetInt32(args, 4), yg = Arg_GetInt32(args, 5);
  const bool diagonal = Arg_GetBool(args, 6);
  Value_ResultSetReal(result, g->FindPath(path, xs, ys, xg, yg, diagonal) ? 1 : 0);
}

// Blocked cells red, free cells green, in the drawing code's 0xBBGGRR order, opaque.
BW_MP_GRID_BUILTIN(mp_grid_draw) {
  BW_MP_UNUSED;
  const CGrid* g = GridArg(args);
  if (g == nullptr || g->cells == nullptr) return;
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  const float z = Base_DrawGetDepth();
  for (int32_t h = 0; h < g->columns; ++h) {
    for (int32_t v = 0; v < g->rows; ++v) {
      const uint32_t colour = 0xFF000000u | (g->Get(h, v) == -1 ? 0x0000FFu : 0x008000u);
      // The sum is done in 64 bits, so a large column times the cell width cannot overflow before
      // the conversion to float. With left 10 and cellWidth 16, column 2 runs from x1 = 42 to x2 =
      // 58.
      const float x1 = static_cast<float>(int64_t{g->left} + int64_t{h} * g->cellWidth);
      const float y1 = static_cast<float>(int64_t{g->top} + int64_t{v} * g->cellHeight);
      const float x2 = x1 + static_cast<float>(g->cellWidth);
      const float y2 = y1 + static_cast<float>(g->cellHeight);
      // Six vertices make two triangles that share the diagonal from (x1, y1) to (x2, y2). A
      // failed allocation ends the drawing, leaving the cells already written.
      auto* q = static_cast<Vertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
      if (q == nullptr) return;
      q[0] = {x1, y1, z, colour};
      q[1] = {x2, y1, z, colour};
      q[2] = {x2, y2, z, colour};
      q[3] = {x2, y2, z, colour};
      q[4] = {x1, y2, z, colour};
      q[5] = {x1, y1, z, colour};
    }
  }
}

BW_MP_GRID_BUILTIN(mp_grid_to_ds_grid) {
  BW_MP_UNUSED;
  const CGrid* g = GridArg(args);
  CDS_Array2D* ds = Ds_GridTable().Get(Arg_GetInt32(args, 1));
  if (g == nullptr || ds == nullptr) {
    Runtime_ReportError("Invalid source or destination grid");
    return;
  }
  // The sizes must match exactly, since the loop below stores one value per cell without scaling
  // or clipping.
  if (ds->Width() != g->columns || ds->Height() != g->rows) {
    Runtime_ReportError("Error, grid sizes do not match (mp_grid_to_ds_grid) ");
    return;
  }
  for (int32_t x = 0; x < g->columns; ++x) {
    for (int32_t y = 0; y < g->rows; ++y) {
      RValue value;
      value.flags = 0;
      RValue_InitReal(&value, g->Get(x, y));
      ds->StoreAt(x, y, &value);
    }
  }
}

}  // namespace
}  // namespace bw

// The number is one more than the highest argument index the built-in reads: mp_grid_path reads up
// to args[6], so 7. The built-ins do not check argc themselves, so a new argument needs its count
// raised here.
void bw::Instance_MotionGridBuiltinsRegister() {
  Function_Add("mp_grid_create", bw::F_mp_grid_create, 6);
  Function_Add("mp_grid_destroy", bw::F_mp_grid_destroy, 1);
  Function_Add("mp_grid_clear_all", bw::F_mp_grid_clear_all, 1);
  Function_Add("mp_grid_clear_cell", bw::F_mp_grid_clear_cell, 3);
  Function_Add("mp_grid_clear_rectangle", bw::F_mp_grid_clear_rectangle, 5);
  Function_Add("mp_grid_add_cell", bw::F_mp_grid_add_cell, 3);
  Function_Add("mp_grid_add_rectangle", bw::F_mp_grid_add_rectangle, 5);
  Function_Add("mp_grid_add_instances", bw::F_mp_grid_add_instances, 3);
  Function_Add("mp_grid_get_cell", bw::F_mp_grid_get_cell, 3);
  Function_Add("mp_grid_path", bw::F_mp_grid_path, 7);
  Function_Add("mp_grid_draw", bw::F_mp_grid_draw, 1);
  Function_Add("mp_grid_to_ds_grid", bw::F_mp_grid_to_ds_grid, 2);
}
