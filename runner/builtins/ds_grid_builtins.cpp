// The ds_grid built-ins and the typed grid entry points of compiled scripts.
#include "runner/builtins/ds_grid_builtins.h"

#include <cstdlib>

#include "runner/ds/ds_builtin_args.h"
#include "runner/builtins/ds_builtins.h"
#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_grid_checks.h"
#include "runner/instance/motion_grid.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Looks argument i up in the grid table and gives null when it finds no grid, so callers test the
// pointer before using it. A non-null handle also receives the grid's index, which callers need
// for their messages or for clearing the slot.
CDS_Array2D* GridArg(const RValue* args, int i, int32_t* handle = nullptr) {
  return Ds_DsArg(args, i, Ds_GridTable(), DS_TYPE_GRID, handle);
}

// Changes one cell by an operand. The operand is passed on as an RValue, not as a number, because
// text and numbers combine differently: op 2 turns "a" and "b" into "ab", and 3 and 2 into 5.
void Apply(RValue* args, int op) {
  int32_t h = -1;
  if (CDS_Array2D* g = GridArg(args, 0, &h)) g->ApplyAt(h, op, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), &args[3]);
}

// Arguments 1 to 4 are the two corners in whole cells, both included: 0, 0, 2, 0 covers three
// columns of row 0. The operand follows at argument 5.
void Region(RValue* args, int op) {
  if (CDS_Array2D* g = GridArg(args, 0))
    g->ApplyRegion(op, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4),
                   &args[5]);
}

// Centre and radius are read as reals, so a radius of 0.5 keeps its fraction. They take three
// arguments, not four, which puts the operand at argument 4.
void Disk(RValue* args, int op) {
  if (CDS_Array2D* g = GridArg(args, 0))
    g->ApplyDisk(op, Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetReal(args, 3), &args[4]);
}

// Arguments 2 to 5 are the source rectangle, 6 and 7 the destination cell of its first corner.
// Both handles may name the same grid: moving columns 0 to 2 of 1, 2, 3, 0 to column 1 gives 1, 1,
// 2, 3.
void GridRegion(RValue* args, int op) {
  CDS_Array2D* dst = GridArg(args, 0);
  if (dst == nullptr) return;
  CDS_Array2D* src = GridArg(args, 1);
  if (src == nullptr) return;
  dst->ApplyGridRegion(op, src, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4),
                       Arg_GetInt32(args, 5), Arg_GetInt32(args, 6), Arg_GetInt32(args, 7));
}

// Selects what a write leaves in the result: kSet leaves it alone, kPre gives the value just
// written, kPost the value the cell held before. On a cell holding 0, a post write of 5 gives 0,
// and a pre write of 6 after it gives 6.
enum class Write { kSet, kPre, kPost };

// One cell write; `test` says whether the cell is tested first.
void SetCell(RValue& result, RValue* args, Write form, bool test) {
  int32_t h = -1;
  CDS_Array2D* g = GridArg(args, 0, &h);
  if (g == nullptr) return;
  const int32_t x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
  // Columns run from 0 to the width minus 1, and rows likewise, so x = 2 is already outside a 2 by
  // 2 grid. This guard for Cell and StoreAt runs in both modes; `test` decides only whether the
  // miss is printed.
  if (!g->Contains(x, y)) {
    if (test)
      Value_MainConsolePrintf("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", h, x, y, g->Width(),
                         g->Height());
    return;  // without the test the write is outside the contract: it is ignored
  }
  // The old value has to be copied out before StoreAt replaces it.
  if (form == Write::kPost) RValue_CopyAssign(&result, g->Cell(x, y));
  g->StoreAt(x, y, &args[3]);
  if (form == Write::kPre) RValue_CopyAssign(&result, &args[3]);
}

// Assigns the result only on a hit. With no grid, or a cell outside it, the result stays as the
// caller passed it in.
void GetCell(RValue& result, RValue* args, bool test) {
  int32_t h = -1;
  CDS_Array2D* g = GridArg(args, 0, &h);
  if (g == nullptr) return;
  const int32_t x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
  if (!g->Contains(x, y)) {
    if (test)
      Value_MainConsolePrintf("Grid %d, index out of bounds reading [%d,%d] - size is [%d,%d]\n", h, x, y, g->Width(),
                         g->Height());
    return;
  }
  RValue_CopyAssign(&result, g->Cell(x, y));
}

// Shared by ds_grid_create and its direct form, so both have the same limits. A side of 0 is
// accepted and gets an index; a negative side is refused before AllocIndex, so a failed create
// uses up no index.
int32_t CreateGrid(int32_t w, int32_t h) {
  if (w < 0 || h < 0) {
    Runtime_ReportError("ds_grid_create :: invalid ds_grid size (%d, %d)", w, h);
    return -1;
  }
  const int32_t index = Ds_GridTable().AllocIndex();
  // From here on the table slot holds the owning pointer, until ds_grid_destroy empties the slot
  // and deletes the grid.
  Ds_GridTable().slots[index] = new CDS_Array2D(w, h);
  return index;
}

// For callers that hold a bare index instead of script arguments. A miss is raised as a runtime
// error, and the null return keeps the callers' own test valid if the report comes back.
CDS_Array2D* DirectGrid(int32_t index) {
  CDS_Array2D* g = Ds_GridTable().Get(index);
  if (g == nullptr) Runtime_ReportError("Data structure with index does not exist.");
  return g;
}

}  // namespace
}  // namespace bw

void bw::DsGrid_SelectAccessors(bool checks) {
  // The direct forms read this flag at run time, while calls by name go to the routine the
  // registry holds. Flag and bindings therefore have to change together, or the two paths would
  // behave differently.
  bw::Ds_DsGridSetChecksOn(checks);
  // The pre and post writes are not rebound: they pass `test` as true and print the bounds message
  // in either state.
  bw::Function_Replace("ds_grid_set", checks ? &ds_grid_set : &DsGrid_SetFast);
  bw::Function_Replace("ds_grid_get", checks ? &ds_grid_get : &DsGrid_GetFast);
}

void ds_grid_create(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = bw::CreateGrid(bw::Arg_GetInt32(args, 0), bw::Arg_GetInt32(args, 1));
  // The incoming result may still hold a counted value, so it is released before the new reference
  // is written over it.
  bw::RValue_ReleaseIfRef(&result);
  bw::Value_InitRef(&result, DS_TYPE_GRID, index);
}

void ds_grid_destroy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  int32_t h = -1;
  if (CDS_Array2D* g = bw::GridArg(args, 0, &h)) {
    // The slot is emptied before the delete, so a lookup made while the grid is being torn down
    // finds nothing instead of a half-destroyed object.
    bw::Ds_GridTable().slots[h] = nullptr;
    delete g;
  }
}

void ds_grid_copy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CDS_Array2D* dst = bw::GridArg(args, 0);
  if (dst == nullptr) return;
  if (CDS_Array2D* src = bw::GridArg(args, 1)) dst->Copy(src);
}

void ds_grid_resize(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Array2D* g = bw::GridArg(args, 0)) g->Resize(bw::Arg_GetInt32(args, 1), bw::Arg_GetInt32(args, 2));
}

void ds_grid_width(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Written first, so that the result is the number 0 when no grid is found.
  bw::Value_AssignReal(&result, 0.0);
  if (CDS_Array2D* g = bw::GridArg(args, 0)) bw::Value_AssignReal(&result, g->Width());
}

void ds_grid_height(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Value_AssignReal(&result, 0.0);
  if (CDS_Array2D* g = bw::GridArg(args, 0)) bw::Value_AssignReal(&result, g->Height());
}

void ds_grid_clear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Array2D* g = bw::GridArg(args, 0)) g->Fill(&args[1]);
}

void ds_grid_set(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::SetCell(result, args, bw::Write::kSet, true);
}
// Still resolves the handle through GridArg and still skips a cell outside the grid; it differs
// from ds_grid_set in the console line alone.
void bw::DsGrid_SetFast(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::SetCell(result, args, bw::Write::kSet, false);
}
void ds_grid_set_pre(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::SetCell(result, args, bw::Write::kPre, true);
}
void ds_grid_set_post(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::SetCell(result, args, bw::Write::kPost, true);
}
// The op numbers are shared by the cell, region, disk and grid-region forms: 1 stores, 2 adds, 3
// multiplies. They must match what DsGrid_ApplyOp expects.
void ds_grid_add(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::Apply(args, 2); }
void ds_grid_multiply(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::Apply(args, 3); }
void ds_grid_set_region(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::Region(args, 1); }
void ds_grid_add_region(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::Region(args, 2); }
void ds_grid_multiply_region(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::Region(args, 3); }
void ds_grid_set_disk(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::Disk(args, 1); }
void ds_grid_add_disk(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::Disk(args, 2); }
void ds_grid_multiply_disk(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::Disk(args, 3); }
void ds_grid_set_grid_region(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::GridRegion(args, 1); }
void ds_grid_add_grid_region(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::GridRegion(args, 2); }
void ds_grid_multiply_grid_region(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::GridRegion(args, 3);
}

void ds_grid_get(RValue& result, CInstance*, CInstance*, int, RValue* args) { bw::GetCell(result, args, true); }
void bw::DsGrid_GetFast(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::GetCell(result, args, false);
}

// Expands to a whole built-in whose grid method writes the answer straight into the result. What
// an empty region gives depends on the method: for a rectangle wholly outside a 2 by 2 grid the
// sum is 0, while the maximum leaves the result undefined.
#define DS_GRID_REGION_STAT(name, method)                                                              \
  void name(RValue& result, CInstance*, CInstance*, int, RValue* args) {                              \
    if (CDS_Array2D* g = bw::GridArg(args, 0))                                                        \
      g->method(&result, bw::Arg_GetInt32(args, 1), bw::Arg_GetInt32(args, 2), bw::Arg_GetInt32(args, 3),          \
                bw::Arg_GetInt32(args, 4));                                                                \
  }
DS_GRID_REGION_STAT(ds_grid_get_sum, RegionSum)
DS_GRID_REGION_STAT(ds_grid_get_max, RegionMax)
DS_GRID_REGION_STAT(ds_grid_get_min, RegionMin)
DS_GRID_REGION_STAT(ds_grid_get_mean, RegionMean)
#undef DS_GRID_REGION_STAT

#define DS_GRID_DISK_STAT(name, method)                                                                \
  void name(RValue& result, CInstance*, CInstance*, int, RValue* args) {                              \
    if (CDS_Array2D* g = bw::GridArg(args, 0))                                                        \
      g->method(&result, bw::Arg_GetReal(args, 1), bw::Arg_GetReal(args, 2), bw::Arg_GetReal(args, 3));            \
  }
DS_GRID_DISK_STAT(ds_grid_get_disk_sum, DiskSum)
DS_GRID_DISK_STAT(ds_grid_get_disk_max, DiskMax)
DS_GRID_DISK_STAT(ds_grid_get_disk_min, DiskMin)
DS_GRID_DISK_STAT(ds_grid_get_disk_mean, DiskMean)
#undef DS_GRID_DISK_STAT

#define DS_GRID_REGION_VALUE(name, method)                                                             \
  void name(RValue& result, CInstance*, CInstance*, int, RValue* args) {                              \
    if (CDS_Array2D* g = bw::GridArg(args, 0))                                                        \
      g->method(&result, bw::Arg_GetInt32(args, 1), bw::Arg_GetInt32(args, 2), bw::Arg_GetInt32(args, 3),          \
                bw::Arg_GetInt32(args, 4), &args[5]);                                                      \
  }
DS_GRID_REGION_VALUE(ds_grid_value_exists, RegionValueExists)
DS_GRID_REGION_VALUE(ds_grid_value_x, RegionValueX)
DS_GRID_REGION_VALUE(ds_grid_value_y, RegionValueY)
#undef DS_GRID_REGION_VALUE

#define DS_GRID_DISK_VALUE(name, method)                                                               \
  void name(RValue& result, CInstance*, CInstance*, int, RValue* args) {                              \
    if (CDS_Array2D* g = bw::GridArg(args, 0))                                                        \
      g->method(&result, bw::Arg_GetReal(args, 1), bw::Arg_GetReal(args, 2), bw::Arg_GetReal(args, 3), &args[4]); \
  }
DS_GRID_DISK_VALUE(ds_grid_value_disk_exists, DiskValueExists)
DS_GRID_DISK_VALUE(ds_grid_value_disk_x, DiskValueX)
DS_GRID_DISK_VALUE(ds_grid_value_disk_y, DiskValueY)
#undef DS_GRID_DISK_VALUE

void ds_grid_shuffle(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Array2D* g = bw::GridArg(args, 0)) g->Shuffle();
}

void ds_grid_write(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_Array2D* g = bw::GridArg(args, 0);
  if (g == nullptr) return;
  // The text belongs to this routine and must come from the malloc family, since std::free
  // releases it. The free has to wait until the string has been assigned.
  char* text = g->WriteToText();
  bw::RValue_AssignString(&result, text);
  std::free(text);
}

void ds_grid_read(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  CDS_Array2D* g = bw::GridArg(args, 0);
  if (g == nullptr) return;
  const char* text = bw::Arg_GetString(args, 1);
  // The count is tested first, so args[2] is not touched in a two-argument call. A third argument
  // of 1 turns the flag on; 0 or a negative number leaves it off.
  g->ReadFromText(text, argc == 3 && bw::Arg_GetInt32(args, 2) > 0);
}

void ds_grid_sort(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The boolean becomes a direction: true gives 1, false gives -1, which puts the largest first,
  // so a column of 11, 12, 13, 0 becomes 13, 12, 11, 0.
  if (CDS_Array2D* g = bw::GridArg(args, 0)) g->SortByColumn(bw::Arg_GetInt32(args, 1), bw::Arg_GetBool(args, 2) ? 1 : -1);
}

void ds_grid_to_mp_grid(RValue&, CInstance* self, CInstance* other, int argc, RValue* args) {
  // Both grids go on as plain indices, not through GridArg: MotionGrid_FromDsGrid does the lookups
  // and reports a bad one itself.
  const int32_t dsGrid = bw::Arg_GetInt32(args, 0);
  const int32_t grid = bw::Arg_GetInt32(args, 1);
  // Null stands for no function, and then non-zero cells are blocked. With a function, its answer
  // for a cell decides instead.
  const RValue* function = argc >= 3 ? bw::Arg_GetCallable(args, 2, self, other) : nullptr;
  bw::MotionGrid_FromDsGrid(dsGrid, grid, function);
}

RValue* bw::Direct_ds_grid_create(RValue* result, int32_t width, int32_t height) {
  const int32_t index = bw::CreateGrid(width, height);
  bw::RValue_ReleaseIfRef(result);
  bw::Value_InitRef(result, DS_TYPE_GRID, index);
  return result;
}

RValue* bw::Direct_ds_grid_get(RValue* result, int32_t grid, int32_t x, int32_t y) {
  // The result is made undefined before any lookup, so the early returns below give undefined
  // instead of a stale value.
  bw::RValue_ReleaseIfRef(result);
  result->flags = 0;
  bw::Value_InitUndefined(result);
  // With checks on, a dead index raises an error; with checks off it quietly gives null and the
  // call ends with undefined.
  CDS_Array2D* g = bw::Ds_DsGridChecksOn() ? bw::DirectGrid(grid) : bw::Ds_GridTable().Get(grid);
  if (g == nullptr) return result;
  if (!g->Contains(x, y)) {
    if (bw::Ds_DsGridChecksOn())
      bw::Value_MainConsolePrintf("Grid %d, index out of bounds reading [%d,%d] - size is [%d,%d]\n", grid, x, y, g->Width(),
                         g->Height());
    return result;
  }
  // An init is enough here, where GetCell needs an assign, because the result was emptied above
  // and holds nothing to release.
  bw::RValue_CopyInit(result, g->Cell(x, y));
  return result;
}

void bw::Direct_ds_grid_set(int32_t grid, int32_t x, int32_t y, const RValue* value) {
  CDS_Array2D* g = bw::Ds_DsGridChecksOn() ? bw::DirectGrid(grid) : bw::Ds_GridTable().Get(grid);
  if (g == nullptr) return;
  // The bounds test does not depend on the flag. With checks off a write outside the grid is
  // dropped without a message.
  if (!g->Contains(x, y)) {
    if (bw::Ds_DsGridChecksOn())
      bw::Value_MainConsolePrintf("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", grid, x, y, g->Width(),
                         g->Height());
    return;
  }
  g->StoreAt(x, y, value);
}
