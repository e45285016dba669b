/*
 * Turns the control points of a path into a polyline with cumulative lengths, and keeps the
 * indexed table through which paths are reached. Edits change the control points or settings and
 * then call Recompute, which rebuilds the computed points; GetPosition reads only those computed
 * points, so a direct write to the fields has no effect on it until Recompute runs. The table
 * functions share g_slots, where an index stays fixed while its slot is emptied or refilled.
 * Loading a chunk empties the table first and then enters its records at their list positions.
 */
#include "runner/base/path_asset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "runner/base/game_data_state.h"
#include "runner/base/game_data_view.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// The owned flag decides whether freeing the slot also deletes the path. The named flag keeps a
// path without a name apart from one whose name is empty.
struct Slot {
  PathAsset* path = nullptr;
  bool owned = false;
  bool named = false;
  std::string name;
};
std::vector<Slot> g_slots;

// GetPoint hands this out by reference, so it has to outlive the call and cannot be a local.
const PathAsset::Point kDefaultPoint{0, 0, 1};

// A path the slot does not own is only forgotten, and stays with whoever entered it. The slot
// itself remains in the table, so the indices of later paths do not move.
void FreeSlot(Slot& s) {
  if (s.owned) delete s.path;
  s = Slot{};
}

// The pointer leads into the vector, so it holds only until the table grows or is emptied.
Slot* SlotAt(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(g_slots.size())) return nullptr;
  return &g_slots[static_cast<size_t>(index)];
}

// A new path goes at the end even when earlier slots are empty, so an old index is not given to
// it. With 7 slots in the table, the path gets index 7 and the name "__newpath7".
int32_t AppendNewSlot(PathAsset* path) {
  const auto index = static_cast<int32_t>(g_slots.size());
  Slot s;
  s.path = path;
  s.owned = true;
  s.named = true;
  char name[32];
  std::snprintf(name, sizeof name, "__newpath%d", index);
  s.name = name;
  g_slots.push_back(std::move(s));
  return index;
}

PathAsset::Point Mid(const PathAsset::Point& a, const PathAsset::Point& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

float SquaredDistance(const PathAsset::Point& a, const PathAsset::Point& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

void Add(std::vector<PathAsset::ComputedPoint>& out, const PathAsset::Point& p) {
  out.push_back({p.x, p.y, p.speed, 0});
}

// One quadratic piece from s to e with control point m: only the curve's midpoints are added,
// halving down to the depth; a side whose control point lies within 4 pixels of its end is not
// refined.
void Subdivide(std::vector<PathAsset::ComputedPoint>& out, int32_t depth, const PathAsset::Point& s,
               const PathAsset::Point& m, const PathAsset::Point& e) {
  if (depth <= 0) return;
  // The point at the middle of the quadratic curve. For s (0, 0), m (10, 0) and e (10, 10) it is
  // (7.5, 2.5); the speed is blended with the same weights.
  const PathAsset::Point q{(s.x + 2 * m.x + e.x) / 4, (s.y + 2 * m.y + e.y) / 4,
                           (s.speed + 2 * m.speed + e.speed) / 4};
  // The first half is emitted before q and the second half after it, so the points come out in
  // travel order, which the running lengths in Recompute depend on.
  if (SquaredDistance(m, s) > 16) Subdivide(out, depth - 1, s, Mid(s, m), q);
  Add(out, q);
  if (SquaredDistance(m, e) > 16) Subdivide(out, depth - 1, q, Mid(m, e), e);
}

}  // namespace
}  // namespace bw

// ---- the path record ---------------------------------------------------------------------------

void PathAsset::Recompute() {
  computed.clear();
  length = 0;
  const size_t n = points.size();
  if (n == 0) return;
  // Kind 1 alone gives a smooth path; any other value, including one read from a file, takes the
  // straight branch below.
  if (kind == 1) {
    if (!closed) bw::Add(computed, points[0]);
    // Each piece runs between the midpoints of two neighbouring segments around their shared
    // control point; an open path has no piece around its end points.
    const size_t pieces = closed ? n : (n >= 2 ? n - 2 : 0);
    // The modulo wraps a closed path round to its start: with 3 points, the last piece uses points
    // 2, 0 and 1. An open path of 3 points has the single piece 0, 1, 2.
    for (size_t i = 0; i < pieces; ++i) {
      const Point& u = points[i % n];
      const Point& v = points[(i + 1) % n];
      const Point& w = points[(i + 2) % n];
      bw::Subdivide(computed, precision, bw::Mid(u, v), v, bw::Mid(v, w));
    }
    if (closed) {
      // With precision 0 a closed smooth path computes nothing of its own, so it stays empty.
      if (!computed.empty()) computed.push_back(computed[0]);
    } else {
      bw::Add(computed, points[n - 1]);
    }
  } else {
    for (const Point& p : points) bw::Add(computed, p);
    // Repeating the first point makes the closing segment count. Points (0, 0) and (3, 4) give
    // length 5 when open and 10 when closed.
    if (closed) bw::Add(computed, points[0]);
  }
  // Add stores length 0, so the first point already holds its right value and the sum starts at
  // the second.
  for (size_t i = 1; i < computed.size(); ++i) {
    const float dx = computed[i].x - computed[i - 1].x, dy = computed[i].y - computed[i - 1].y;
    computed[i].length = computed[i - 1].length + std::sqrt(dx * dx + dy * dy);
  }
  if (!computed.empty()) length = computed.back().length;
}

void PathAsset::GetPosition(float fraction, float* x, float* y, float* speed) const {
  *x = 0;
  *y = 0;
  *speed = 100;
  const size_t count = computed.size();
  if (count == 0) return;
  const ComputedPoint* at = &computed[0];
  // A single point, or points that all coincide, leave nothing to interpolate, so the first
  // computed point is the answer for every fraction.
  if (count > 1 && length != 0) {
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    if (f == 1.0f) {
      at = &computed[count - 1];
    } else if (f != 0.0f) {
      // For an open straight path (0, 0), (10, 0), (10, 30) the cumulative lengths are 0, 10 and
      // 40. Fraction 0.5 gives target 20, so b is 1, t is (20 - 10) / 30, and the position is (10,
      // 10). The last point is kept out of the search so that b + 1 stays inside the list.
      const float target = length * f;
      // b: the first point whose successor's cumulative length lies beyond the target, the
      // last segment when none does.
      auto it = std::upper_bound(computed.begin() + 1, computed.begin() + static_cast<ptrdiff_t>(count - 1),
                                 target, [](float l, const ComputedPoint& p) { return l < p.length; });
      const size_t b = static_cast<size_t>(it - computed.begin()) - 1;
      const ComputedPoint& p = computed[b];
      const ComputedPoint& q = computed[b + 1];
      const float d = q.length - p.length;
      // Coinciding neighbours have no length between them, and dividing by d would fail.
      if (d == 0) {
        at = &p;
      } else {
        const float t = (target - p.length) / d;
        *x = p.x + (q.x - p.x) * t;
        *y = p.y + (q.y - p.y) * t;
        *speed = p.speed + (q.speed - p.speed) * t;
        return;
      }
    }
  }
  *x = at->x;
  *y = at->y;
  *speed = at->speed;
}

float PathAsset::GetX(float fraction) const {
  float x, y, s;
  GetPosition(fraction, &x, &y, &s);
  return x;
}
float PathAsset::GetY(float fraction) const {
  float x, y, s;
  GetPosition(fraction, &x, &y, &s);
  return y;
}
float PathAsset::GetSpeed(float fraction) const {
  float x, y, s;
  GetPosition(fraction, &x, &y, &s);
  return s;
}

int32_t PathAsset::GetPointCount() const { return static_cast<int32_t>(points.size()); }

const PathAsset::Point& PathAsset::GetPoint(int32_t index) const {
  if (index < 0 || index >= GetPointCount()) return bw::kDefaultPoint;
  return points[static_cast<size_t>(index)];
}

int32_t PathAsset::AddPoint(float x, float y, float speed) {
  points.push_back({x, y, speed});
  Recompute();
  return GetPointCount() - 1;
}
void PathAsset::InsertPoint(int32_t index, float x, float y, float speed) {
  // An index equal to the count is accepted and appends the point.
  if (index < 0 || index > GetPointCount()) return;
  points.insert(points.begin() + index, Point{x, y, speed});
  Recompute();
}
void PathAsset::ChangePoint(int32_t index, float x, float y, float speed) {
  if (index < 0 || index >= GetPointCount()) return;
  points[static_cast<size_t>(index)] = {x, y, speed};
  Recompute();
}
void PathAsset::DeletePoint(int32_t index) {
  if (index < 0 || index >= GetPointCount()) return;
  points.erase(points.begin() + index);
  Recompute();
}
void PathAsset::Clear() {
  Free();
  length = 0;
}
void PathAsset::Free() {
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<Point>().swap(points);
  std::vector<ComputedPoint>().swap(computed);
  length = 0;
}
void PathAsset::Assign(const PathAsset& source) {
  if (&source == this) return;
  kind = source.kind;
  closed = source.closed;
  precision = source.precision;
  points = source.points;
  Recompute();
}
void PathAsset::Append(const PathAsset& source) {
  // Inserting a vector's own range into itself is not allowed, because the insertion may move the
  // elements being read.
  const std::vector<Point> theirs = source.points;  // the source may be this path
  points.insert(points.end(), theirs.begin(), theirs.end());
  Recompute();
}
void PathAsset::SetClosed(bool flag) {
  closed = flag;
  Recompute();
}
void PathAsset::SetKind(int32_t k) {
  kind = (k == 0 || k == 1) ? k : 0;
  Recompute();
}
void PathAsset::SetPrecision(int32_t p) {
  precision = std::clamp(p, 0, 8);
  Recompute();
}

void PathAsset::GetCentre(float* x, float* y) const {
  *x = 0;
  *y = 0;
  if (points.empty()) return;
  // The centre comes from the extremes, not from an average, so several points at one spot do not
  // pull it towards them.
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  *x = (minX + maxX) / 2;
  *y = (minY + maxY) / 2;
}
void PathAsset::Shift(float dx, float dy) {
  for (Point& p : points) {
    p.x += dx;
    p.y += dy;
  }
  Recompute();
}
void PathAsset::Flip() {
  float cx, cy;
  GetCentre(&cx, &cy);
  // Reflects each point across the horizontal line through the centre: with cy 50, a y of 30
  // becomes 70. The bounding box, and so the centre, stays the same, and a second call undoes the
  // first.
  for (Point& p : points) p.y = 2 * cy - p.y;
  Recompute();
}
void PathAsset::Mirror() {
  float cx, cy;
  GetCentre(&cx, &cy);
  for (Point& p : points) p.x = 2 * cx - p.x;
  Recompute();
}
void PathAsset::Reverse() {
  // Each speed moves with its point. A closed path also gets a new start, since the former last
  // point is now first.
  if (points.size() >= 2) std::reverse(points.begin(), points.end());
  Recompute();
}
void PathAsset::Rotate(float degrees) {
  float cx, cy;
  GetCentre(&cx, &cy);
  const float a = degrees * 3.1415927f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  for (Point& p : points) {
    // Both offsets are taken before p.x is overwritten, as the new y needs the old x. With y
    // pointing down the screen, positive angles turn counterclockwise: an offset of (10, 0) turned
    // by 90 degrees becomes (0, -10).
    const float dx = p.x - cx, dy = p.y - cy;
    p.x = cx + (c * dx + s * dy);
    p.y = cy + (c * dy - s * dx);
  }
  Recompute();
}
void PathAsset::Scale(float xs, float ys) {
  float cx, cy;
  GetCentre(&cx, &cy);
  for (Point& p : points) {
    // A factor of 1 keeps the axis, 0 flattens the path onto the centre, and a negative factor
    // mirrors it as well.
    p.x = cx + (p.x - cx) * xs;
    p.y = cy + (p.y - cy) * ys;
  }
  Recompute();
}

// ---- the path table ----------------------------------------------------------------------------

PathAsset* bw::PathAsset_Get(int32_t index) {
  auto* s = bw::SlotAt(index);
  return s == nullptr ? nullptr : s->path;
}
int32_t bw::PathAsset_Count() { return static_cast<int32_t>(bw::g_slots.size()); }
bool bw::Path_Exists(int32_t index) { return PathAsset_Get(index) != nullptr; }

int32_t bw::Path_CountExisting() {
  int32_t n = 0;
  for (const auto& s : bw::g_slots) n += s.path != nullptr;
  return n;
}

const char* bw::Path_GetName(int32_t index) {
  auto* s = bw::SlotAt(index);
  if (s == nullptr || s->path == nullptr || !s->named) return "<undefined>";
  // The text belongs to the slot, so a caller that keeps it past a change to the table has to copy
  // it.
  return s->name.c_str();
}

// When names repeat, the lowest index wins. The comparison is exact, including case.
int32_t bw::Path_Find(const char* name) {
  if (name == nullptr) return -1;
  const auto& slots = bw::g_slots;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].path != nullptr && slots[i].named && slots[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

void bw::Path_ListIndices(std::vector<int32_t>& out) {
  const auto& slots = bw::g_slots;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].path != nullptr) out.push_back(static_cast<int32_t>(i));
}

int32_t bw::Path_Add() { return bw::AppendNewSlot(new PathAsset()); }

int32_t bw::Path_Duplicate(int32_t index) {
  const PathAsset* source = PathAsset_Get(index);
  if (source == nullptr) return -1;
  auto* copy = new PathAsset();
  copy->Assign(*source);
  return bw::AppendNewSlot(copy);
}

bool bw::Path_Assign(int32_t target, int32_t source) {
  bw::Slot* to = bw::SlotAt(target);
  const PathAsset* from = PathAsset_Get(source);
  if (to == nullptr || from == nullptr) return false;
  // This comes after the existence check, so only an existing path assigned to itself reports the
  // error; a missing one just returns false.
  if (target == source) {
    bw::Runtime_ReportError("ERROR: Can not assign a path to itself!");
    return false;
  }
  // An empty slot inside the table can be a target and gets a path of its own, still without a
  // name. An index past the end fails above, as the table is not grown here.
  if (to->path == nullptr) {
    to->path = new PathAsset();
    to->owned = true;
  }
  to->path->Assign(*from);
  return true;
}

bool bw::Path_Delete(int32_t index) {
  auto* s = bw::SlotAt(index);
  if (s == nullptr || s->path == nullptr) return false;
  bw::FreeSlot(*s);
  return true;
}

void bw::Path_FreeAll() {
  for (auto& s : bw::g_slots) bw::FreeSlot(s);
  std::vector<bw::Slot>().swap(bw::g_slots);
}

// The table holds nothing at start-up; emptying it frees what an earlier launch may have left.
void bw::Path_ResetTable() { Path_FreeAll(); }


namespace bw {

void Path_LoadChunk(const ChunkView& c) {
  constexpr uint32_t kRecordHead = 20;
  const uint32_t n = c.ListCount();
  Path_FreeAll();
  g_slots.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    // A record holds the name reference at 0, kind at 4, closed at 8, precision at 12 and the
    // point count at 16, followed by 12 bytes for each point. A list entry without a record leaves
    // its slot empty, so later paths keep their indices.
    const uint32_t record = c.Record(c.ListEntry(i), kRecordHead);
    if (record == 0) continue;
    const char* name = c.String(c.U32(record));
    const uint32_t count = c.U32(uint64_t{record} + 16);
    const uint64_t first = uint64_t{record} + kRecordHead;
    // The check comes before the points are sized and read, as the count is taken from the file.
    // The product is formed in 64 bits because 12 times a large 32-bit count would wrap.
    c.NeedList(first, uint64_t{12} * count, "the control points of a path");
    auto* path = new PathAsset();
    path->kind = c.I32(uint64_t{record} + 4);  // stored as read; only 1 is smooth
    path->closed = c.U32(uint64_t{record} + 8) != 0;
    // The subdivision depth bounds how many points a smooth piece computes (two to the depth),
    // so a value from the file is cut into range like any other.
    path->precision = std::clamp(c.I32(uint64_t{record} + 12), 0, 8);
    path->points.resize(count);
    for (uint32_t k = 0; k < count; ++k) {
      const uint64_t at = first + uint64_t{12} * k;
      path->points[k] = {c.F32(at), c.F32(at + 4), c.F32(at + 8)};
    }
    Base_PathTablePutNamed(static_cast<int32_t>(i), name, path);
  }
}

void Base_PathTablePut(int32_t index, PathAsset* path) {
  if (index < 0) return;
  if (index >= PathAsset_Count()) g_slots.resize(static_cast<size_t>(index) + 1);
  // The old path goes first, so the path passed in must not be the one the table already owns at
  // this index. Afterwards the slot is unowned and unnamed; a null path leaves it empty.
  FreeSlot(g_slots[static_cast<size_t>(index)]);
  if (path != nullptr) path->Recompute();
  g_slots[static_cast<size_t>(index)].path = path;
}

void Base_PathTablePutNamed(int32_t index, const char* name, PathAsset* path) {
  // This call resets the slot, so ownership and name can only be set after it. With a negative
  // index nothing is entered and the path stays with the caller.
  Base_PathTablePut(index, path);
  if (index < 0) return;
  Slot& s = g_slots[static_cast<size_t>(index)];
  s.owned = true;
  s.named = name != nullptr;
  s.name = name != nullptr ? name : "";
}

}  // namespace bw
