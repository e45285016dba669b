/*
 * Keeps a table of paths addressed by index and, for each path, the geometry that positions along
 * it are read from. An edit changes the control points or a setting and then calls Recompute,
 * which rebuilds the computed points, their running lengths and the total. GetPosition reads only
 * those derived values, so code that writes the public fields directly must call Recompute before
 * the change shows. Deleting a path empties its slot instead of removing it, so the other indexes
 * keep their meaning until the table is cleared.
 */
#include "runner/instance/path_asset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "runner/value/runtime_error.h"

namespace bw::path_asset_detail {

// A null path marks a gap in the table. There is no destructor, so the vector can move slots as it
// grows without touching the paths; releasing one goes through FreeSlot.
struct Slot {
  PathAsset* path = nullptr;
  bool owned = false;
  // While this is false, name lookups skip the slot.
  bool named = false;
  std::string name;
};
std::vector<Slot> g_slots;

// GetPoint returns a reference, so its out-of-range answer needs an object that outlives the call.
const PathAsset::Point kDefaultPoint{0, 0, 1};

// Deletes the path only if the table owns it, then resets the slot to an unowned, unnamed gap.
void FreeSlot(Slot& s) {
  if (s.owned) delete s.path;
  s = Slot{};
}

// The pointer stays good only until the table grows or is cleared, because both can move or
// destroy the slots.
Slot* SlotAt(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(g_slots.size())) return nullptr;
  return &g_slots[static_cast<size_t>(index)];
}

// Takes ownership of the path. Gaps left by deletions are not reused, so the new index is the old
// slot count; the name carries that index, such as "__newpath1" for the second slot.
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

PathAsset::Point Lerp(const PathAsset::Point& a, const PathAsset::Point& b, float f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f};
}

// A quadratic corner from a to c with control point b, halved depth times; the points after a
// are appended.
void Subdivide(std::vector<PathAsset::Point>& out, const PathAsset::Point& a,
               const PathAsset::Point& b, const PathAsset::Point& c, int depth) {
  // Each level doubles the output, so depth 4 appends 16 points and depth 0 appends just c.
  if (depth <= 0) {
    out.push_back(c);
    return;
  }
  // Halving the control lines puts mid on the curve: for (0,0), (100,0), (100,100), ab is (50,0),
  // bc is (100,50) and mid is (75,25). Speed is blended the same way.
  const PathAsset::Point ab = Lerp(a, b, 0.5f);
  const PathAsset::Point bc = Lerp(b, c, 0.5f);
  const PathAsset::Point mid = Lerp(ab, bc, 0.5f);
  Subdivide(out, a, ab, mid, depth - 1);
  Subdivide(out, mid, bc, c, depth - 1);
}

// The centre of the control points' bounding box.
void Centre(const std::vector<PathAsset::Point>& pts, float* cx, float* cy) {
  // The first point seeds the box, so the list must not be empty; callers check that.
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const PathAsset::Point& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  *cx = (minX + maxX) / 2;
  *cy = (minY + maxY) / 2;
}

}  // namespace bw::path_asset_detail

// ---- the path record ---------------------------------------------------------------------------

void PathAsset::Recompute() {
  namespace d = bw::path_asset_detail;
  // An empty path leaves with both lists empty and length 0, the state GetPosition tests for.
  computed.clear();
  cumulative.clear();
  length = 0;
  const size_t n = points.size();
  if (n == 0) return;
  // Rounding a corner takes three points; a smooth path with fewer is treated as straight.
  if (kind == 1 && n >= 3) {
    // Each control point rounds the corner between the midpoints of its two segments; an open
    // path keeps its end points.
    if (closed) {
      // The loop starts halfway between the last and first points, and the last corner ends at
      // that same midpoint, which closes it. Three points at precision 4 give 1 + 3 * 16 = 49
      // computed points.
      computed.push_back(d::Lerp(points[n - 1], points[0], 0.5f));
      for (size_t i = 0; i < n; ++i) {
        const Point& prev = points[(i + n - 1) % n];
        const Point& cur = points[i];
        const Point& next = points[(i + 1) % n];
        d::Subdivide(computed, d::Lerp(prev, cur, 0.5f), cur, d::Lerp(cur, next, 0.5f), precision);
      }
    } else {
      computed.push_back(points[0]);
      for (size_t i = 1; i + 1 < n; ++i) {
        // The first corner starts at the first control point and the last one ends at the last,
        // instead of at midpoints. With three points both hold for the single corner.
        const Point from = i == 1 ? points[0] : d::Lerp(points[i - 1], points[i], 0.5f);
        const Point to = i + 2 == n ? points[n - 1] : d::Lerp(points[i], points[i + 1], 0.5f);
        d::Subdivide(computed, from, points[i], to, precision);
      }
    }
  } else {
    computed = points;
    // Repeating the first point adds the closing segment: (0,0) and (100,0) closed have length
    // 200.
    if (closed && n >= 2) computed.push_back(points[0]);
  }
  cumulative.reserve(computed.size());
  // Entry i is the length up to computed point i, so the two lists must stay the same size.
  cumulative.push_back(0);
  for (size_t i = 1; i < computed.size(); ++i) {
    length += std::hypot(computed[i].x - computed[i - 1].x, computed[i].y - computed[i - 1].y);
    cumulative.push_back(length);
  }
}

float PathAsset::GetLength() const { return length; }

void PathAsset::GetPosition(float t, float* x, float* y, float* speedFactor) const {
  if (computed.empty()) {
    *x = *y = 0;
    *speedFactor = 100;
    return;
  }
  t = std::clamp(t, 0.0f, 1.0f);
  const Point* p = &computed[0];
  Point at = *p;
  // A single point, or points that all coincide, have no length to divide by; the first point is
  // the answer then.
  if (computed.size() > 1 && length > 0) {
    const float target = t * length;
    // The first computed point whose cumulative length reaches the target ends the segment.
    auto it = std::lower_bound(cumulative.begin() + 1, cumulative.end(), target);
    // The search starts at the second entry, so i - 1 is valid below; stepping back covers a
    // target beyond the last entry.
    if (it == cumulative.end()) --it;
    const auto i = static_cast<size_t>(it - cumulative.begin());
    const float seg = cumulative[i] - cumulative[i - 1];
    // With running lengths 0, 100, 200 and t = 0.75, the target 150 falls in the second segment at
    // f = 0.5, so speeds 100 and 50 give 75.
    const float f = seg > 0 ? std::clamp((target - cumulative[i - 1]) / seg, 0.0f, 1.0f) : 0.0f;
    at = bw::path_asset_detail::Lerp(computed[i - 1], computed[i], f);
  }
  *x = at.x;
  *y = at.y;
  *speedFactor = at.speed;
}

const PathAsset::Point& PathAsset::GetPoint(int32_t n) const {
  if (n < 0 || n >= GetCount()) return bw::path_asset_detail::kDefaultPoint;
  return points[static_cast<size_t>(n)];
}

void PathAsset::AddPoint(float x, float y, float speed) {
  points.push_back({x, y, speed});
  Recompute();
}
// Inserting at the count appends; a larger or negative n changes nothing.
void PathAsset::InsertPoint(int32_t n, float x, float y, float speed) {
  if (n < 0 || n > GetCount()) return;
  points.insert(points.begin() + n, Point{x, y, speed});
  Recompute();
}
void PathAsset::ChangePoint(int32_t n, float x, float y, float speed) {
  if (n < 0 || n >= GetCount()) return;
  points[static_cast<size_t>(n)] = {x, y, speed};
  Recompute();
}
void PathAsset::DeletePoint(int32_t n) {
  if (n < 0 || n >= GetCount()) return;
  points.erase(points.begin() + n);
  Recompute();
}
void PathAsset::ClearPoints() {
  points.clear();
  // Clearing alone keeps the capacity; this asks for the memory back.
  points.shrink_to_fit();
  Recompute();
}
void PathAsset::Append(const PathAsset* other) {
  if (other == nullptr) return;
  // Inserting a vector's own range into itself is not allowed, hence the copy.
  const std::vector<Point> theirs = other->points;  // the other may be this path
  points.insert(points.end(), theirs.begin(), theirs.end());
  Recompute();
}
void PathAsset::Reverse() {
  if (points.size() >= 2) std::reverse(points.begin(), points.end());
  Recompute();
}
void PathAsset::Mirror() {
  if (!points.empty()) {
    float cx, cy;
    bw::path_asset_detail::Centre(points, &cx, &cy);
    // Reflects about the box centre: in a box from 0 to 10, x = 0 becomes 10. The box itself stays
    // put.
    for (Point& p : points) p.x = 2 * cx - p.x;
  }
  Recompute();
}
void PathAsset::Flip() {
  if (!points.empty()) {
    float cx, cy;
    bw::path_asset_detail::Centre(points, &cx, &cy);
    for (Point& p : points) p.y = 2 * cy - p.y;
  }
  Recompute();
}
void PathAsset::Rotate(float degrees) {
  if (!points.empty()) {
    float cx, cy;
    bw::path_asset_detail::Centre(points, &cx, &cy);
    const float a = degrees * 3.1415927f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    for (Point& p : points) {
      const float x = p.x - cx, y = p.y - cy;
      // Both offsets are taken before either coordinate is written. About centre (5,10), 90
      // degrees takes (0,20), offset (-5,10), to (15,15).
      p.x = cx + (x * c + y * s);
      p.y = cy + (y * c - x * s);
    }
  }
  Recompute();
}
void PathAsset::Scale(float sx, float sy) {
  if (!points.empty()) {
    float cx, cy;
    bw::path_asset_detail::Centre(points, &cx, &cy);
    for (Point& p : points) {
      p.x = cx + (p.x - cx) * sx;
      p.y = cy + (p.y - cy) * sy;
    }
  }
  Recompute();
}
void PathAsset::Shift(float dx, float dy) {
  for (Point& p : points) {
    p.x += dx;
    p.y += dy;
  }
  Recompute();
}
// A kind other than 0 or 1 becomes 0, so 2 gives a straight path.
void PathAsset::SetKind(int32_t k) {
  kind = (k == 0 || k == 1) ? k : 0;
  Recompute();
}
void PathAsset::SetClosed(bool flag) {
  closed = flag;
  Recompute();
}
// The limit bounds the work, since each step doubles the points per corner: 8 already means 256.
void PathAsset::SetPrecision(int32_t p) {
  precision = std::clamp(p, 0, 8);
  Recompute();
}
void PathAsset::CopyFrom(const PathAsset& other) {
  if (&other == this) return;
  points = other.points;
  kind = other.kind;
  closed = other.closed;
  precision = other.precision;
  Recompute();
}

// ---- the path table ----------------------------------------------------------------------------

PathAsset* PathAsset_Get(int32_t index) {
  auto* s = bw::path_asset_detail::SlotAt(index);
  return s == nullptr ? nullptr : s->path;
}
// Counts slots, gaps included, so it bounds the indexes and is not the number of paths.
int32_t PathAsset_Count() {
  return static_cast<int32_t>(bw::path_asset_detail::g_slots.size());
}
bool PathAsset_Exists(int32_t index) { return PathAsset_Get(index) != nullptr; }

// The returned text belongs to the slot; copy it before changing the table.
const char* PathAsset_GetName(int32_t index) {
  auto* s = bw::path_asset_detail::SlotAt(index);
  if (s == nullptr || s->path == nullptr || !s->named) return "<undefined>";
  return s->name.c_str();
}

// Names need not be unique; the lowest matching index wins.
int32_t PathAsset_FindByName(const char* name) {
  if (name == nullptr) return -1;
  const auto& slots = bw::path_asset_detail::g_slots;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].path != nullptr && slots[i].named && slots[i].name == name)
      return static_cast<int32_t>(i);
  }
  return -1;
}

// Appends to out without clearing it.
void PathAsset_ListIds(std::vector<int32_t>& out) {
  const auto& slots = bw::path_asset_detail::g_slots;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].path != nullptr) out.push_back(static_cast<int32_t>(i));
}

int32_t PathAsset_Add() {
  auto* path = new PathAsset();
  path->Recompute();
  return bw::path_asset_detail::AppendNewSlot(path);
}

// Gives -1 for a missing source and adds no slot then. The copy gets a generated name, not the
// source's.
int32_t PathAsset_Duplicate(int32_t index) {
  const PathAsset* source = PathAsset_Get(index);
  if (source == nullptr) return -1;
  auto* copy = new PathAsset();
  copy->CopyFrom(*source);
  return bw::path_asset_detail::AppendNewSlot(copy);
}

bool PathAsset_Assign(int32_t destination, int32_t source) {
  namespace d = bw::path_asset_detail;
  const PathAsset* from = PathAsset_Get(source);
  if (from == nullptr) return false;
  d::Slot* to = d::SlotAt(destination);
  if (to == nullptr) return false;
  // Checked after the source lookup, so only an existing path assigned to itself gets this
  // message.
  if (destination == source) {
    Runtime_ReportError("ERROR: Can not assign a path to itself!");
    return false;
  }
  // A gap receives a fresh path that the table owns; an existing destination is overwritten in
  // place, so pointers to it stay valid.
  if (to->path == nullptr) {
    to->path = new PathAsset();
    to->owned = true;
  }
  to->path->CopyFrom(*from);
  return true;
}

bool PathAsset_Delete(int32_t index) {
  auto* s = bw::path_asset_detail::SlotAt(index);
  if (s == nullptr || s->path == nullptr) return false;
  bw::path_asset_detail::FreeSlot(*s);
  return true;
}

void PathTable_Reset() { bw::PathTable_Clear(); }
void Paths_Init() { bw::PathTable_Clear(); }
void Paths_Free() { bw::PathTable_Clear(); }

namespace bw {

// Frees what the slot held, then stores the path as unowned and unnamed. A negative index is
// ignored; growing fills the indexes between with gaps.
void PathTable_Put(int32_t index, PathAsset* path) {
  namespace d = path_asset_detail;
  if (index < 0) return;
  if (index >= PathAsset_Count()) d::g_slots.resize(static_cast<size_t>(index) + 1);
  d::FreeSlot(d::g_slots[static_cast<size_t>(index)]);
  if (path != nullptr) path->Recompute();
  d::g_slots[static_cast<size_t>(index)].path = path;
}

void PathTable_PutNamed(int32_t index, const char* name, PathAsset* path) {
  namespace d = path_asset_detail;
  PathTable_Put(index, path);
  if (index < 0) return;
  d::Slot& s = d::g_slots[static_cast<size_t>(index)];
  // Set after PathTable_Put, which resets the slot and would wipe the ownership and name.
  s.owned = true;
  s.named = name != nullptr;
  s.name = name != nullptr ? name : "";
}

void PathTable_Clear() {
  // Owned paths must be deleted first, because dropping the slots does not free them.
  for (auto& s : path_asset_detail::g_slots) path_asset_detail::FreeSlot(s);
  path_asset_detail::g_slots.clear();
}

}  // namespace bw
