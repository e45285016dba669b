#include "runner/instance/motion_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_tables.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_iterator.h"
#include "runner/base/path_asset.h"
#include "runner/base/frame_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

CGrid** g_grids = nullptr;
int32_t g_gridCount = 0;

// The search queue shared by every grid: a ring of cell indices whose capacity is a power of
// two, kept between searches so a search allocates only when it outgrows every earlier one.
struct SearchQueue {
  int32_t* items = nullptr;
  uint32_t capacity = 0;  // 0 until the first use
  uint32_t head = 0, tail = 0, count = 0;

  void Clear() { head = tail = count = 0; }
  void Push(int32_t cell) {
    if (count == capacity) Grow();
    items[tail] = cell;
    tail = (tail + 1) & (capacity - 1);
    ++count;
  }
  int32_t Pop() {
    const int32_t cell = items[head];
    head = (head + 1) & (capacity - 1);
    --count;
    return cell;
  }
  // The first use takes 4096 entries; later the capacity doubles and the queued entries move
  // to the front of the new ring in queue order.
  void Grow() {
    const uint32_t grown = capacity == 0 ? 4096 : capacity * 2;
    auto* next = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * grown));
    if (next == nullptr) std::abort();  // out of memory: the search cannot go on
    for (uint32_t i = 0; i < count; ++i) next[i] = items[(head + i) & (capacity - 1)];
    std::free(items);
    items = next;
    capacity = grown;
    head = 0;
    tail = count;
  }
  void Free() {
    std::free(items);
    *this = SearchQueue{};
  }
};
SearchQueue g_motionGridQueue;

// Truncating division toward zero of a room offset by a cell size, in 64 bits so that no
// coordinate overflows; a cell size of 0 maps nothing (false).
bool CellIndex(int64_t offset, int32_t size, int64_t* out) {
  if (size == 0) return false;
  *out = offset / size;
  return true;
}

// A cell index from a float quotient, truncated toward zero; NaN and values beyond 32 bits are
// pinned so that no conversion overflows (NaN gives an empty range).
int64_t Truncate(float q) {
  if (!(q > -2147483648.0f)) return INT32_MIN;
  if (q >= 2147483648.0f) return INT32_MAX;
  return static_cast<int64_t>(q);
}

}  // namespace
}  // namespace bw

using bw::g_gridCount;
using bw::g_grids;

CGrid::CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight)
    : left(left), top(top), cellWidth(cellWidth), cellHeight(cellHeight), columns(columns), rows(rows) {
  const int64_t count = int64_t(columns) * rows;
  if (columns <= 0 || rows <= 0 || count > INT32_MAX) return;
  cells = static_cast<int32_t*>(std::calloc(static_cast<size_t>(count), sizeof(int32_t)));
  if (cells == nullptr) std::abort();  // out of memory: the grid cannot exist
  cellCount = static_cast<int32_t>(count);
}

CGrid::~CGrid() { std::free(cells); }

void CGrid::SetAll(int32_t value) {
  for (int32_t i = 0; i < cellCount; ++i) cells[i] = value;
}

bool CGrid::CellOf(int32_t x, int32_t y, int32_t* column, int32_t* row) const {
  int64_t h, v;
  if (!bw::CellIndex(int64_t(x) - left, cellWidth, &h) ||
      !bw::CellIndex(int64_t(y) - top, cellHeight, &v))
    return false;
  if (h < 0 || v < 0 || h >= columns || v >= rows || cells == nullptr) return false;
  *column = static_cast<int32_t>(h);
  *row = static_cast<int32_t>(v);
  return true;
}

void CGrid::SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
  if (cells == nullptr) return;
  int64_t h1, h2, v1, v2;
  if (!bw::CellIndex(int64_t(std::min(x1, x2)) - left, cellWidth, &h1) ||
      !bw::CellIndex(int64_t(std::max(x1, x2)) - left, cellWidth, &h2) ||
      !bw::CellIndex(int64_t(std::min(y1, y2)) - top, cellHeight, &v1) ||
      !bw::CellIndex(int64_t(std::max(y1, y2)) - top, cellHeight, &v2))
    return;
  h1 = std::max<int64_t>(h1, 0);
  v1 = std::max<int64_t>(v1, 0);
  h2 = std::min<int64_t>(h2, columns - 1);
  v2 = std::min<int64_t>(v2, rows - 1);
  for (int64_t h = h1; h <= h2; ++h)
    for (int64_t v = v1; v <= v2; ++v) cells[v + h * rows] = value;
}

void CGrid::AddInstances(int32_t target, bool precise, CInstance* self, CInstance* other) {
  if (cells == nullptr || cellWidth == 0 || cellHeight == 0) return;
  const float e = bw::g_integerCollisionMode ? 0.0f : 0.0001f;
  InstanceIterator it;
  it.Begin(target, self, other, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current()) {
    if (!bw::Instance_IsLive(inst)) continue;
    bw::Instance_RefreshBoundingBox(inst, true);
    using bw::Truncate;
    const float w = static_cast<float>(cellWidth), hgt = static_cast<float>(cellHeight);
    const int64_t firstColumn = std::max<int64_t>(0, Truncate((inst->bboxLeft + e - left) / w));
    const int64_t lastColumn = std::min<int64_t>(columns - 1, Truncate((inst->bboxRight - e - left) / w));
    const int64_t firstRow = std::max<int64_t>(0, Truncate((inst->bboxTop + e - top) / hgt));
    const int64_t lastRow = std::min<int64_t>(rows - 1, Truncate((inst->bboxBottom - e - top) / hgt));
    bool shape = precise;
    if (!shape && inst->maskIndex < 0) {
      const CSprite* sprite = bw::Sprite_Get(inst->spriteIndex);
      shape = sprite != nullptr && sprite->collisionKind == 2;
    }
    for (int64_t h = firstColumn; h <= lastColumn; ++h) {
      for (int64_t v = firstRow; v <= lastRow; ++v) {
        int32_t& cell = cells[v + h * rows];
        if (!shape) {
          cell = -1;
          continue;
        }
        if (cell == -1) continue;
        const float x1 = static_cast<float>(left + h * cellWidth);
        const float y1 = static_cast<float>(top + v * cellHeight);
        const float x2 = static_cast<float>(left + (h + 1) * cellWidth - 1);
        const float y2 = static_cast<float>(top + (v + 1) * cellHeight - 1);
        if (bw::Instance_CollidesWithRectangle(inst, x1, y1, x2, y2, true)) cell = -1;
      }
    }
  }
}

bool CGrid::FindPath(PathAsset* path, int32_t xStart, int32_t yStart, int32_t xGoal, int32_t yGoal,
                     bool allowDiagonal) {
  auto& queue = bw::g_motionGridQueue;
  int32_t hs, vs, hg, vg;
  if (!CellOf(xStart, yStart, &hs, &vs) || !CellOf(xGoal, yGoal, &hg, &vg)) return false;
  const int32_t start = vs + hs * rows;
  const int32_t goal = vg + hg * rows;
  if (cells[start] != 0 || cells[goal] != 0) return false;

  cells[start] = 1;
  queue.Clear();
  queue.Push(start);
  bool found = false;
  const int32_t lastColumn = columns - 1, lastRow = rows - 1;
  while (queue.count != 0) {
    const int32_t k = queue.Pop();
    if (k == goal) {
      found = true;
      break;
    }
    const int32_t next = cells[k] + 1;
    const int32_t h = k / rows, v = k - h * rows;
    // A neighbour qualifies when it lies in the grid and is free and not yet reached; the
    // qualifications are taken before any neighbour is marked.
    const bool l = h > 0 && cells[k - rows] == 0;
    const bool r = h < lastColumn && cells[k + rows] == 0;
    const bool u = v > 0 && cells[k - 1] == 0;
    const bool d = v < lastRow && cells[k + 1] == 0;
    auto reach = [&](int32_t cell) {
      cells[cell] = next;
      queue.Push(cell);
    };
    if (l) reach(k - rows);
    if (r) reach(k + rows);
    if (u) reach(k - 1);
    if (d) reach(k + 1);
    if (allowDiagonal) {
      // No cutting of corners: both orthogonal cells between must have qualified.
      if (l && d && cells[k - rows + 1] == 0) reach(k - rows + 1);
      if (l && u && cells[k - rows - 1] == 0) reach(k - rows - 1);
      if (r && d && cells[k + rows + 1] == 0) reach(k + rows + 1);
      if (r && u && cells[k + rows - 1] == 0) reach(k + rows - 1);
    }
  }

  if (found) {
    // Walk back from the goal through cells one step nearer the start each time.
    std::vector<PathAsset::Point>& points = path->points;
    points.clear();
    path->kind = 0;
    path->closed = false;
    points.push_back({static_cast<float>(xGoal), static_cast<float>(yGoal), 100});
    int32_t h = hg, v = vg;
    while (h != hs || v != vs) {
      const int32_t want = cells[v + h * rows] - 1;
      auto holds = [&](int32_t ch, int32_t cv) {
        return ch >= 0 && cv >= 0 && ch <= lastColumn && cv <= lastRow && cells[cv + ch * rows] == want;
      };
      auto blocked = [&](int32_t ch, int32_t cv) { return Get(ch, cv) == -1; };
      auto diagonal = [&](int32_t dh, int32_t dv) {
        return holds(h + dh, v + dv) && !blocked(h + dh, v) && !blocked(h, v + dv);
      };
      int32_t dh = 0, dv = 0;
      if (holds(h - 1, v)) dh = -1;
      else if (holds(h + 1, v)) dh = 1;
      else if (holds(h, v - 1)) dv = -1;
      else if (holds(h, v + 1)) dv = 1;
      else if (allowDiagonal && diagonal(-1, 1)) dh = -1, dv = 1;
      else if (allowDiagonal && diagonal(1, 1)) dh = 1, dv = 1;
      else if (allowDiagonal && diagonal(-1, -1)) dh = -1, dv = -1;
      else if (allowDiagonal && diagonal(1, -1)) dh = 1, dv = -1;
      else break;  // cannot happen: every reached cell has a predecessor
      h += dh;
      v += dv;
      if (h == hs && v == vs) break;
      points.push_back({left + h * cellWidth + cellWidth * 0.5f, top + v * cellHeight + cellHeight * 0.5f, 100});
    }
    points.push_back({static_cast<float>(xStart), static_cast<float>(yStart), 100});
    path->Reverse();  // recomputes once
  }

  // Between searches the cells hold only 0 and -1.
  for (int32_t i = 0; i < cellCount; ++i)
    if (cells[i] > 0) cells[i] = 0;
  return found;
}

// ---- the grid table ----------------------------------------------------------------------------

int32_t bw::Instance_MotionGridCreate(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                          int32_t cellHeight) {
  int32_t slot = 0;
  while (slot < g_gridCount && g_grids[slot] != nullptr) ++slot;
  if (slot == g_gridCount) {
    auto** grown = static_cast<CGrid**>(std::realloc(g_grids, sizeof(CGrid*) * (size_t(g_gridCount) + 1)));
    if (grown == nullptr) std::abort();  // out of memory: the table cannot grow
    g_grids = grown;
    g_grids[g_gridCount++] = nullptr;
  }
  g_grids[slot] = new CGrid(left, top, columns, rows, cellWidth, cellHeight);
  return slot;
}

CGrid* bw::Instance_MotionGridGet(int32_t index) { return index >= 0 && index < g_gridCount ? g_grids[index] : nullptr; }

void bw::Instance_MotionGridDestroy(int32_t index) {
  if (CGrid* grid = Instance_MotionGridGet(index)) {
    delete grid;
    g_grids[index] = nullptr;
  }
}

void bw::MotionGrid_FreeAll() {
  for (int32_t i = 0; i < g_gridCount; ++i) delete g_grids[i];
  std::free(g_grids);
  g_grids = nullptr;
  g_gridCount = 0;
  bw::g_motionGridQueue.Free();
}

void bw::MotionGrid_Stats(int32_t* count, int32_t* maxIndex, int32_t* allocated) {
  *count = 0;
  *maxIndex = -1;
  for (int32_t i = 0; i < g_gridCount; ++i) {
    if (g_grids[i] == nullptr) continue;
    ++*count;
    *maxIndex = i;
  }
  *allocated = g_gridCount;
}

void bw::MotionGrid_FromDsGrid(int32_t dsGrid, int32_t grid, const RValue* function) {
  const CDS_Array2D* source = bw::Ds_GridTable().Get(dsGrid);
  CGrid* target = bw::Instance_MotionGridGet(grid);
  if (source == nullptr || target == nullptr) {
    bw::Runtime_ReportError("ds_grid_to_mp_grid :: Invalid source or destination grid");
    return;
  }
  if (source->Width() != target->columns || source->Height() != target->rows) {
    bw::Runtime_ReportError("ds_grid_to_mp_grid :: Error, grid sizes do not match");
    return;
  }
  for (int32_t y = 0; y < target->rows; ++y) {
    for (int32_t x = 0; x < target->columns; ++x) {
      const RValue* value = source->Cell(x, y);
      bool blocked;
      if (function != nullptr) {
        RValue args[3];
        args[0].flags = args[1].flags = args[2].flags = 0;
        bw::RValue_CopyInit(&args[0], value);
        bw::RValue_InitReal(&args[1], x);
        bw::RValue_InitReal(&args[2], y);
        RValue* argp[3] = {&args[0], &args[1], &args[2]};
        RValue result;
        result.flags = 0;
        bw::RValue_InitUnset(&result);
        bw::Method_Call(nullptr, nullptr, result, 3, *function, argp);
        bw::RValue_ReleaseIfRef(&args[0]);
        blocked = bw::RValue_ToBool(&result);
        bw::RValue_ReleaseIfRef(&result);
        // The function may have destroyed or resized either grid; the fill ends there rather
        // than touch cells that are gone.
        if (bw::Instance_MotionGridGet(grid) != target) return;
        if (bw::Ds_GridTable().Get(dsGrid) != source || source->Width() != target->columns ||
            source->Height() != target->rows) {
          target->Set(x, y, blocked ? -1 : 0);
          return;
        }
      } else {
        // A NaN is not 0, so it blocks.
        const double d = value->Kind() == KIND_REAL ? value->real : bw::RValue_ToReal(value);
        blocked = d != 0;
      }
      target->Set(x, y, blocked ? -1 : 0);
    }
  }
}
