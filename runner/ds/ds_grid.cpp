// CDS_Array2D (see ds_grid.h).
#include "runner/ds/ds_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/ds/ds_grid_checks.h"
#include "runner/ds/ds_sort.h"
#include "runner/io/random_gen.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Holds a grid of reference-holding values in one block and runs region reads, writes, searches,
// sorting and shuffling over it. Writes by region, disk or source grid go through DsGrid_ApplyOp
// cell by cell, while StoreAt uses the shared store protocol instead. Rect, DiskBox and ForDisk
// turn a caller's coordinates into cells that exist, which matters because Cell does no bounds
// check. Code that stores a managed value makes sure the grid's proxy exists first. Sorting and
// shuffling move raw values without touching reference counts, so they must only permute cells.
double AsReal(const RValue* v) { return (v->kind & KIND_MASK) == KIND_REAL ? v->real : RValue_ToReal(v); }

}  // namespace
}  // namespace bw

void bw::DsGrid_ApplyOp(int op, RValue* cell, const RValue* value) {
  using bw::AsReal;
  switch (op) {
    case 1: {
      RValue copy;
      // The new value is copied before the old one is released, because value may point at the
      // cell itself or at something only the cell keeps alive.
      bw::RValue_CopyInit(&copy, value);
      bw::RValue_ReleaseIfRef(cell);
      *cell = copy;
      return;
    }
    case 2:
      // Two strings are joined and two non-string, non-object values are summed; any other pairing
      // overwrites the cell. So 2 plus 3 gives 5, while "a" plus 3 gives 3.
      if (cell->kind == KIND_STRING && value->kind == KIND_STRING) {
        char buffer[1024];
        const char* a = bw::Value_StringText(cell);
        const char* b = bw::Value_StringText(value);
        // The text is built in a separate buffer because assigning it replaces the string that a
        // points into. The buffer bounds the result to 1023 bytes and a terminator.
        std::snprintf(buffer, sizeof buffer, "%s%s", a != nullptr ? a : "", b != nullptr ? b : "");
        RValue_AssignString(cell, buffer);
      } else if ((cell->kind & KIND_MASK) != KIND_OBJECT && (value->kind & KIND_MASK) != KIND_OBJECT &&
                 cell->kind != KIND_STRING && value->kind != KIND_STRING) {
        // The sum is taken before the release, since cell and value may be the same object.
        const double sum = AsReal(cell) + AsReal(value);
        bw::RValue_ReleaseIfRef(cell);
        cell->flags = 0;
        bw::RValue_InitReal(cell, sum);
      } else {
        DsGrid_ApplyOp(1, cell, value);
      }
      return;
    case 3:
      // A string on either side leaves the cell as it was; multiplication never falls back to
      // overwriting as addition does.
      if (cell->kind == KIND_STRING || value->kind == KIND_STRING) return;
      {
        const double product = AsReal(cell) * AsReal(value);
        bw::RValue_ReleaseIfRef(cell);
        cell->flags = 0;
        bw::RValue_InitReal(cell, product);
      }
      return;
    default: return;
  }
}

CDS_Array2D::CDS_Array2D(int32_t width, int32_t height) { Reset(width, height); }

// Reset(0, 0) releases the cells and frees the block; it does not touch the proxy, which is
// therefore detached separately.
CDS_Array2D::~CDS_Array2D() {
  Reset(0, 0);
  bw::Ds_ProxyDetach(proxy_);
}

void CDS_Array2D::Reset(int32_t width, int32_t height) {
  // The sizes alone don't prove there is anything to release: a 5 by 0 or negative-sized grid
  // keeps its size words with no block.
  if (cells_ != nullptr) {
    const int64_t n = int64_t(width_) * height_;
    for (int64_t i = 0; i < n; ++i) bw::RValue_ReleaseIfRef(&cells_[i]);
  }
  std::free(cells_);
  cells_ = nullptr;
  width_ = width;
  height_ = height;
  if (width <= 0 || height <= 0) return;
  // The product is formed in 64 bits so the limit test itself can't overflow: 65536 by 32768 is
  // 2147483648, one past INT32_MAX, and ends with both sizes 0.
  const int64_t n = int64_t(width) * height;
  if (n > INT32_MAX) {
    // Cannot be held: the grid keeps its size words but has no cells (every access is outside).
    width_ = height_ = 0;
    return;
  }
  // Zero-filled memory reads as the real 0, so new cells need no further initialization.
  cells_ = static_cast<RValue*>(std::calloc(static_cast<size_t>(n), sizeof(RValue)));
  if (cells_ == nullptr) width_ = height_ = 0;
}

// Keeps the overlap of the old and new sizes; cells gained hold 0 and cells cut off are released.
// If no new block results, the old contents are still released and the grid is left empty.
void CDS_Array2D::Resize(int32_t width, int32_t height) {
  RValue* old = cells_;
  const int32_t ow = width_, oh = height_;
  // Hiding the old block from Reset stops it from releasing values that are still to be copied.
  cells_ = nullptr;
  width_ = height_ = 0;
  Reset(width, height);
  if (cells_ != nullptr && old != nullptr) {
    bw::DsProxyRoot root(proxy_);
    for (int32_t y = 0; y < height_ && y < oh; ++y)
      for (int32_t x = 0; x < width_ && x < ow; ++x) {
        // The old block must be indexed with the old width. Going from width 4 to 6, cell (1, 2)
        // moves from element 9 to element 13.
        const RValue* v = &old[int64_t(x) + int64_t(ow) * y];
        if (bw::Ds_DsIsManaged(v)) bw::Ds_ProxyEnsure(proxy_, DS_KIND_GRID, this);
        bw::RValue_CopyInit(Cell(x, y), v);
      }
  }
  if (old != nullptr) {
    for (int64_t i = 0, n = int64_t(ow) * oh; i < n; ++i) bw::RValue_ReleaseIfRef(&old[i]);
    std::free(old);
  }
}

void CDS_Array2D::Copy(const CDS_Array2D* source) {
  // A self-copy must stop here, as Reset would release the very cells to be read. A null source
  // leaves the grid unchanged.
  if (source == this || source == nullptr) return;
  Reset(source->width_, source->height_);
  if (proxy_ == nullptr && source->proxy_ != nullptr) bw::Ds_ProxyEnsure(proxy_, DS_KIND_GRID, this);
  if (cells_ == nullptr || source->cells_ == nullptr) return;
  bw::DsProxyRoot root(proxy_);
  // Both grids now have the same width, so one linear index names the same cell in each.
  for (int64_t i = 0, n = int64_t(width_) * height_; i < n; ++i) bw::RValue_CopyOver(&cells_[i], &source->cells_[i]);
}

void CDS_Array2D::StoreAt(int32_t x, int32_t y, const RValue* value) {
  // No bounds check is made, so the caller must have tested Contains. The final false matches
  // CDS_List::Set, where the slot may still hold a value to be replaced.
  bw::Ds_Store(proxy_, DS_KIND_GRID, this, Cell(x, y), value, false);
}

void CDS_Array2D::Fill(const RValue* value) {
  if (cells_ == nullptr) return;
  if (bw::Ds_DsIsManaged(value)) bw::Ds_ProxyEnsure(proxy_, DS_KIND_GRID, this);
  bw::DsProxyRoot root(proxy_);
  for (int32_t x = 0; x < width_; ++x)
    for (int32_t y = 0; y < height_; ++y) bw::DsGrid_ApplyOp(1, Cell(x, y), value);
}

// An outside position is only reported on the console and nothing is written; gridIndex serves
// that message alone.
void CDS_Array2D::ApplyAt(int32_t gridIndex, int op, int32_t x, int32_t y, const RValue* value) {
  if (!Contains(x, y)) {
    bw::Value_MainConsolePrintf("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", gridIndex, x, y,
                       width_, height_);
    return;
  }
  if (bw::Ds_DsIsManaged(value)) bw::Ds_ProxyEnsure(proxy_, DS_KIND_GRID, this);
  bw::DsProxyRoot root(proxy_);
  bw::DsGrid_ApplyOp(op, Cell(x, y), value);
}

// Accepts corners in either order and returns inclusive bounds. On a 5 by 5 grid, corners (7, 1)
// and (3, -2) give x 3 to 4 and y 0 to 1. A rectangle wholly outside ends with a high bound below
// its low bound, so the callers' loops don't run.
CDS_Array2D::Area CDS_Array2D::Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  Area a;
  a.x0 = std::max(std::min(x1, x2), 0);
  a.x1 = std::min(std::max(x1, x2), width_ - 1);
  a.y0 = std::max(std::min(y1, y2), 0);
  a.y1 = std::min(std::max(y1, y2), height_ - 1);
  if (cells_ == nullptr) a.x1 = -1;
  return a;
}

CDS_Array2D::Area CDS_Array2D::DiskBox(double x, double y, double r) const {
  auto clampInt = [](double d) {
    // The negated test also catches NaN, which lands on the low limit and makes the box empty.
    // Clamping comes before the cast because converting a double outside the int32_t range is
    // undefined.
    if (!(d > -2e9)) return -2000000000;
    if (d > 2e9) return 2000000000;
    return static_cast<int32_t>(d);
  };
  Area a;
  a.x0 = std::max(0, clampInt(std::floor(x - r)));
  a.x1 = std::min(width_ - 1, clampInt(std::ceil(x + r)));
  a.y0 = std::max(0, clampInt(std::floor(y - r)));
  a.y1 = std::min(height_ - 1, clampInt(std::ceil(y + r)));
  if (cells_ == nullptr) a.x1 = -1;
  return a;
}

// Calls fn for cells whose integer coordinates lie within r of the centre, edge included, until fn
// returns false. Centre (2, 2) with r 1 gives a 3 by 3 box, of which the four corners fail (2 > 1)
// and five cells remain.
template <class Fn>
void CDS_Array2D::ForDisk(double x, double y, double r, Fn fn) const {
  const Area a = DiskBox(x, y, r);
  for (int32_t cx = a.x0; cx <= a.x1; ++cx)
    for (int32_t cy = a.y0; cy <= a.y1; ++cy) {
      const double dx = cx - x, dy = cy - y;
      if (dx * dx + dy * dy <= r * r) {
        if (!fn(cx, cy)) return;
      }
    }
}

// value is read again for each cell, so it should not point into the region when adding or
// multiplying: later cells would see the already changed value.
void CDS_Array2D::ApplyRegion(int op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) {
  const Area a = Rect(x1, y1, x2, y2);
  if (bw::Ds_DsIsManaged(value)) bw::Ds_ProxyEnsure(proxy_, DS_KIND_GRID, this);
  bw::DsProxyRoot root(proxy_);
  for (int32_t x = a.x0; x <= a.x1; ++x)
    for (int32_t y = a.y0; y <= a.y1; ++y) bw::DsGrid_ApplyOp(op, Cell(x, y), value);
}

void CDS_Array2D::ApplyDisk(int op, double x, double y, double r, const RValue* value) {
  if (bw::Ds_DsIsManaged(value)) bw::Ds_ProxyEnsure(proxy_, DS_KIND_GRID, this);
  bw::DsProxyRoot root(proxy_);
  ForDisk(x, y, r, [&](int32_t cx, int32_t cy) {
    bw::DsGrid_ApplyOp(op, Cell(cx, cy), value);
    return true;
  });
}

void CDS_Array2D::ApplyGridRegion(int op, const CDS_Array2D* source, int32_t x1, int32_t y1, int32_t x2,
                                  int32_t y2, int32_t xpos, int32_t ypos) {
  if (source == nullptr || source->cells_ == nullptr || cells_ == nullptr) return;
  // Clipping the low side of the source does not shift the target: a region starting at source
  // column -1 begins at column 0 and still lands at xpos. The 64-bit variables keep the offset
  // sums below from overflowing.
  int64_t sx0 = std::max(std::min(x1, x2), 0), sx1 = std::min(std::max(x1, x2), source->width_ - 1);
  int64_t sy0 = std::max(std::min(y1, y2), 0), sy1 = std::min(std::max(y1, y2), source->height_ - 1);
  const int64_t dx0 = std::max(xpos, 0), dy0 = std::max(ypos, 0);
  // A negative target position drops the leading source cells that would fall off the grid: xpos
  // -2 starts two columns further in and writes from column 0.
  if (xpos < 0) sx0 -= xpos;
  if (ypos < 0) sy0 -= ypos;
  // Trims the far side to the target. With width 5, target column 3 and source columns 0 to 3, sx1
  // becomes 1, so two columns are written.
  if (dx0 + (sx1 - sx0) > width_ - 1) sx1 = width_ - 1 - dx0 + sx0;
  if (dy0 + (sy1 - sy0) > height_ - 1) sy1 = height_ - 1 - dy0 + sy0;
  if (proxy_ == nullptr && source->proxy_ != nullptr) bw::Ds_ProxyEnsure(proxy_, DS_KIND_GRID, this);
  bw::DsProxyRoot root(proxy_);
  // The source may be this grid, so overlapping cells must be read before they are overwritten.
  // Moving columns 0 to 3 one to the right has to start with 3 to 4; starting with 0 to 1 would
  // smear column 0 across.
  const bool xDown = sx0 < dx0, yDown = sy0 < dy0;
  for (int64_t i = 0; i <= sx1 - sx0; ++i) {
    const int64_t sx = xDown ? sx1 - i : sx0 + i;
    for (int64_t j = 0; j <= sy1 - sy0; ++j) {
      const int64_t sy = yDown ? sy1 - j : sy0 + j;
      const int64_t dx = dx0 + sx - sx0, dy = dy0 + sy - sy0;
      if (sx < 0 || sx >= source->width_ || sy < 0 || sy >= source->height_) continue;
      if (dx < 0 || dx >= width_ || dy < 0 || dy >= height_) continue;
      const RValue* s = source->Cell(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
      RValue* d = Cell(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
      // Happens when a grid is applied to itself with no offset. held takes its own reference, so
      // the value survives the cell's release inside the operation; adding then doubles a 3 to 6.
      if (s == d) {
        const RValue snapshot = *s;  // the same cell: work from its value as it was
        RValue held;
        bw::RValue_CopyInit(&held, &snapshot);
        bw::DsGrid_ApplyOp(op, d, &held);
        bw::RValue_ReleaseIfRef(&held);
      } else {
        bw::DsGrid_ApplyOp(op, d, s);
      }
    }
  }
}

// Keeps a pointer to the leading cell and copies it only at the end. Ties keep the cell visited
// first, and when no cell is visited result is left untouched.
void CDS_Array2D::Best(RValue* result, const Area& a, bool disk, double x, double y, double r, bool max,
                       const char* warning) const {
  const RValue* best = nullptr;
  bool mixed = false;
  auto visit = [&](int32_t cx, int32_t cy) {
    const RValue* c = Cell(cx, cy);
    if (best == nullptr) {
      best = c;
      return true;
    }
    // Comparing with the running best is enough to notice a mixture: the first cell that differs
    // in this respect from all before it also differs from the best among them.
    if (bw::Ds_DsGridChecksOn() && ((best->kind == KIND_STRING) != (c->kind == KIND_STRING))) mixed = true;
    const int cmp = bw::Ds_Compare(best, c);
    if (max ? cmp < 0 : cmp > 0) best = c;
    return true;
  };
  if (disk) {
    ForDisk(x, y, r, visit);
  } else {
    for (int32_t cx = a.x0; cx <= a.x1; ++cx)
      for (int32_t cy = a.y0; cy <= a.y1; ++cy) visit(cx, cy);
  }
  if (best == nullptr) return;
  if (mixed) bw::Value_MainConsolePrintf("%s", warning);
  bw::RValue_ReleaseIfRef(result);
  bw::RValue_CopyInit(result, best);
}

void CDS_Array2D::RegionMax(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  Best(result, Rect(x1, y1, x2, y2), false, 0, 0, 0, true,
       "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n");
}
void CDS_Array2D::RegionMin(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  Best(result, Rect(x1, y1, x2, y2), false, 0, 0, 0, false,
       "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n");
}
void CDS_Array2D::DiskMax(RValue* result, double x, double y, double r) const {
  // The empty Area is a filler; with disk set, Best takes its cells from ForDisk.
  Best(result, Area{}, true, x, y, r, true,
       "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n");
}
void CDS_Array2D::DiskMin(RValue* result, double x, double y, double r) const {
  Best(result, Area{}, true, x, y, r, false,
       "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n");
}

// Cells that aren't plain reals count in neither the sum nor the divisor, so 2, "x" and 4 average
// 3. With no reals the answer is 0.
void CDS_Array2D::RegionMean(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  const Area a = Rect(x1, y1, x2, y2);
  double sum = 0;
  int64_t n = 0;
  for (int32_t x = a.x0; x <= a.x1; ++x)
    for (int32_t y = a.y0; y <= a.y1; ++y) {
      const RValue* c = Cell(x, y);
      if (c->kind == KIND_REAL) {
        sum += c->real;
        ++n;
      }
    }
  bw::Value_AssignReal(result, n > 0 ? sum / double(n) : 0.0);
}

void CDS_Array2D::RegionSum(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  const Area a = Rect(x1, y1, x2, y2);
  double sum = 0;
  for (int32_t x = a.x0; x <= a.x1; ++x)
    for (int32_t y = a.y0; y <= a.y1; ++y) {
      const RValue* c = Cell(x, y);
      // Other kinds go through the argument reader's conversion here, whereas DiskSum leaves them
      // out.
      sum += c->kind == KIND_REAL ? c->real : bw::Arg_GetReal(c, 0);
    }
  bw::Value_AssignReal(result, sum);
}

void CDS_Array2D::DiskMean(RValue* result, double x, double y, double r) const {
  double sum = 0;
  int64_t n = 0;
  ForDisk(x, y, r, [&](int32_t cx, int32_t cy) {
    const RValue* c = Cell(cx, cy);
    if (c->kind == KIND_REAL) {
      sum += c->real;
      ++n;
    }
    return true;
  });
  bw::Value_AssignReal(result, n > 0 ? sum / double(n) : 0.0);
}

void CDS_Array2D::DiskSum(RValue* result, double x, double y, double r) const {
  double sum = 0;
  ForDisk(x, y, r, [&](int32_t cx, int32_t cy) {
    const RValue* c = Cell(cx, cy);
    if (c->kind == KIND_REAL) sum += c->real;
    return true;
  });
  bw::Value_AssignReal(result, sum);
}

// The first match has the lowest x, then the lowest y. With matches at (1, 3) and (2, 0) the x
// query gives 1 and the y query 3, so separate queries on an unchanged grid describe the same
// cell.
void CDS_Array2D::RegionValue(RValue* result, int what, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              const RValue* value) const {
  const Area a = Rect(x1, y1, x2, y2);
  double answer = what == 0 ? 0 : -1;
  for (int32_t x = a.x0; x <= a.x1; ++x)
    for (int32_t y = a.y0; y <= a.y1; ++y)
      if (bw::Ds_DsEqual(Cell(x, y), value)) {
        bw::Value_AssignReal(result, what == 0 ? 1.0 : what == 1 ? x : y);
        return;
      }
  bw::Value_AssignReal(result, answer);
}

void CDS_Array2D::DiskValue(RValue* result, int what, double x, double y, double r, const RValue* value) const {
  double answer = what == 0 ? 0 : -1;
  ForDisk(x, y, r, [&](int32_t cx, int32_t cy) {
    if (!bw::Ds_DsEqual(Cell(cx, cy), value)) return true;
    answer = what == 0 ? 1.0 : what == 1 ? cx : cy;
    // Returning false ends the disk scan, so a later match can't replace the answer.
    return false;
  });
  bw::Value_AssignReal(result, answer);
}

void CDS_Array2D::RegionValueExists(RValue* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    const RValue* v) const {
  RegionValue(r, 0, x1, y1, x2, y2, v);
}
void CDS_Array2D::RegionValueX(RValue* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* v) const {
  RegionValue(r, 1, x1, y1, x2, y2, v);
}
void CDS_Array2D::RegionValueY(RValue* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* v) const {
  RegionValue(r, 2, x1, y1, x2, y2, v);
}
void CDS_Array2D::DiskValueExists(RValue* r, double x, double y, double rad, const RValue* v) const {
  DiskValue(r, 0, x, y, rad, v);
}
void CDS_Array2D::DiskValueX(RValue* r, double x, double y, double rad, const RValue* v) const {
  DiskValue(r, 1, x, y, rad, v);
}
void CDS_Array2D::DiskValueY(RValue* r, double x, double y, double rad, const RValue* v) const {
  DiskValue(r, 2, x, y, rad, v);
}

// Sorts row numbers by the chosen column, then moves whole rows. A positive sign sorts ascending
// and a negative one descending; a column outside the grid changes nothing.
void CDS_Array2D::SortByColumn(int32_t column, int sign) {
  if (column < 0 || column >= width_ || cells_ == nullptr) return;
  std::vector<int32_t> rows(static_cast<size_t>(height_));
  for (int32_t i = 0; i < height_; ++i) rows[static_cast<size_t>(i)] = i;
  const double eps = bw::Ds_Precision();
  bw::Ds_DsSort(rows.data(), height_, [&](int32_t a, int32_t b) {
    return bw::RValue_Compare(Cell(column, a), Cell(column, b), eps, false) * sign < 0;
  });
  const size_t rowBytes = sizeof(RValue) * static_cast<size_t>(width_);
  // A raw snapshot is needed because rows are overwritten before later ones read them: keys 3, 1,
  // 2 give the order 1, 2, 0, and old row 0 is read last. Each row is used exactly once, so
  // reference counts stay right without adjustment.
  std::vector<RValue> copy(cells_, cells_ + int64_t(width_) * height_);
  for (int32_t j = 0; j < height_; ++j) {
    const int32_t r = rows[static_cast<size_t>(j)];
    if (r != j) std::memcpy(Cell(0, j), &copy[static_cast<size_t>(int64_t(r) * width_)], rowBytes);
  }
}

void CDS_Array2D::Shuffle() {
  if (cells_ == nullptr) return;
  // Makes eight attempts per cell, 48 for a 3 by 2 grid. The order of the four draws is part of
  // the result for a given generator state, and a draw of the same cell twice still uses up an
  // attempt.
  for (int64_t n = int64_t(width_) * height_ * 8; n > 0; --n) {
    const int32_t x1 = static_cast<int32_t>(bw::Random_IntBelow(width_));
    const int32_t x2 = static_cast<int32_t>(bw::Random_IntBelow(width_));
    const int32_t y1 = static_cast<int32_t>(bw::Random_IntBelow(height_));
    const int32_t y2 = static_cast<int32_t>(bw::Random_IntBelow(height_));
    if (x1 == x2 && y1 == y2) continue;
    std::swap(*Cell(x1, y1), *Cell(x2, y2));  // references move with the values
  }
}

void CDS_Array2D::GCMarkValues(VxObjectBase* by) const {
  // The size words may be non-zero without a block, so the loops can't rely on them alone.
  if (cells_ == nullptr) return;
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x) bw::GC_MarkValue(Cell(x, y), by);
}
