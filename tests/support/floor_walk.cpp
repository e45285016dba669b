/*
 * Turns the probe's text lines into a FloorDump, then works out by flood fill which feet pixels of
 * a room can be walked. A Fill first paints the walls into a blocked map for each floor level.
 * After that, Add seeds positions and Run spreads from them until nothing new turns up, leaving
 * the result in `seen`. Crossings and Arrivals give the positions that link a room to its
 * neighbour, both relying on the same box overlap and level-dependent threshold as InDoor and
 * Through.
 */
#include "tests/support/floor_walk.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace bw::test {

// The leading space and the "=" make the match exact: "Boss" does not hit " BossRoom=". A value
// ends at the next space, so it cannot contain one.
std::string DumpField(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return "";
  const size_t from = at + key.size() + 2, to = line.find(' ', from);
  return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

FloorDump::FloorDump(const std::vector<std::string>& dump) {

  for (const std::string& line : dump) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "level") {
      entrance = std::stoi(DumpField(line, "Entrance"));
      bossRoom = std::stoi(DumpField(line, "BossRoom"));
      bossAdjacent = std::stoi(DumpField(line, "BossAdjacent"));
      boss = DumpField(line, "Boss") == "1";
    } else if (kind == "door") {
      int r, k;
      words >> r >> k;
      doors.push_back({r, std::stoi(DumpField(line, "pos")), DumpField(line, "loc"), std::stoi(DumpField(line, "status")),
                       std::stoi(DumpField(line, "to")), std::nullopt});
    } else if (kind == "doorinst") {
      std::string at;
      words >> at;
      instances[Key(at)] = std::stoi(DumpField(line, "status"));
      const std::string linked = DumpField(line, "linked");
      // A door with no facing door gets no entry, so look partners up with find rather than
      // expecting a placeholder.
      if (linked != "none") partners[Key(at)] = Key(linked);
    } else if (kind == "room") {
      int r;
      words >> r;
      const std::string grid = DumpField(line, "grid");
      Room& room = rooms[r];
      std::sscanf(grid.c_str(), "%d,%d,%d,%d", &room.x, &room.y, &room.w, &room.h);
      // Worked out while w and h still count grid units: 1x1 gives 0, 1x2 gives 1, 2x1 gives 2,
      // 2x2 gives 3. The next line turns them into pixels.
      room.size = (room.w == 1 && room.h == 1) ? 0 : room.w == 1 ? 1 : room.h == 1 ? 2 : 3;
      room.x *= 256, room.y *= 256, room.w *= 256, room.h *= 256;
      room.built = DumpField(line, "built") == "1";
    } else if (kind == "wall") {
      Wall w;
      words >> w.box.x1 >> w.box.y1 >> w.box.x2 >> w.box.y2 >> w.level;
      walls.push_back(w);
    } else if (kind == "doorbox") {
      std::string at;
      Box b;
      words >> at >> b.x1 >> b.y1 >> b.x2 >> b.y2;
      doorBoxes[Key(at)] = b;
    } else if (kind == "grid") {
      int r, row;
      std::string cells;
      words >> r >> row >> cells;
      // Rows are joined in the order they arrive, and Cell indexes the string row by row, so the
      // dump has to list them from top to bottom.
      rooms[r].cells += cells;
    }
  }
  // Boxes are attached only after the whole dump is read, so door and doorbox lines may come in
  // either order. A door without a box keeps nullopt and yields no crossings or arrivals.
  for (Door& d : doors) {
    const auto box = doorBoxes.find({d.room, d.position});
    if (box != doorBoxes.end()) d.box = box->second;
  }
}

std::pair<int, int> FloorDump::Key(const std::string& at) {
  return {std::stoi(at.substr(0, at.find(':'))), std::stoi(at.substr(at.find(':') + 1))};
}

// Keeps a reference to the room, which must outlive the Fill.
FloorWalk::Fill::Fill(const Room& r, const std::vector<Wall>& walls) : room(r) {
  for (int l = 0; l < 2; ++l) blocked[l].assign(size_t(r.w) * r.h, 0), seen[l].assign(size_t(r.w) * r.h, 0);
  for (const Wall& w : walls)
    for (int l = 0; l < 2; ++l) {
      if (w.level != l && w.level != 2) continue;
      // Feet positions whose box meets the wall's.
      const int x1 = std::max(w.box.x1 - 5, r.x), x2 = std::min(w.box.x2 + 6, r.x + r.w - 1);
      const int y1 = std::max(w.box.y1, r.y), y2 = std::min(w.box.y2 + 11, r.y + r.h - 1);
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) blocked[l][size_t(y - r.y) * r.w + (x - r.x)] = 1;
    }
}

bool FloorWalk::Fill::Inside(int x, int y) const { return x >= room.x && y >= room.y && x < room.x + room.w && y < room.y + room.h; }

size_t FloorWalk::Fill::At(int x, int y) const { return size_t(y - room.y) * room.w + (x - room.x); }

bool FloorWalk::Fill::Free(int x, int y, int l) const { return Inside(x, y) && !blocked[l][At(x, y)]; }

int FloorWalk::Fill::Cell(int x, int y) const {
  const size_t i = size_t((y - room.y) / 8) * (room.w / 8) + (x - room.x) / 8;
  // A position beyond the dumped cells counts as 1: upper floor, no steps.
  return i < room.cells.size() ? room.cells[i] - '0' : 1;
}

int FloorWalk::Fill::Steps(int x, int y) const { return Inside(x, y) ? Cell(x, y) >> 1 : 0; }

bool FloorWalk::Fill::Upper(int x, int y) const { return Cell(x, y) & 1; }

// `leaves` must be set before the first call, since an empty std::function throws. A leaving
// position is still marked seen, but is not queued, so the walk ends there.
void FloorWalk::Fill::Add(int x, int y, int l) {
  if (!Free(x, y, l) || seen[l][At(x, y)]) return;
  seen[l][At(x, y)] = 1;
  if (!leaves(x, y, l)) queue.push_back((l << 30) | ((y - room.y) << 15) | (x - room.x));
}

void FloorWalk::Fill::Run() {
  // Goes by index because Add appends to the queue during the loop, which may reallocate it.
  for (size_t q = 0; q < queue.size(); ++q) {
    const int l = queue[q] >> 30, x = room.x + (queue[q] & 0x7fff), y = room.y + ((queue[q] >> 15) & 0x7fff);
    Add(x - 1, y, l);
    Add(x + 1, y, l);
    for (int d : {-1, 1}) {
      if (Steps(x, y) == 0 && Steps(x, y + d) == 0) {
        Add(x, y + d, l);
        continue;
      }
      // Along the flight on the upper level, to its end.
      int fy = y + d;
      while (Free(x, fy, 1) && Steps(x, fy) != 0) fy += d;
      if (!Free(x, fy, 1)) continue;
      Add(x, fy, Upper(x, fy) ? 1 : 0);
    }
  }
}

// Walls are not consulted here, so a returned position may be blocked or unreached.
std::vector<std::array<int, 3>> FloorWalk::Crossings(const Room& r, const FloorDump::Door& d, int l) const {
  std::vector<std::array<int, 3>> out;
  if (!d.box) return out;
  const Box& b = *d.box;
  for (int y = std::max(b.y1, r.y); y <= std::min(b.y2 + 11, r.y + r.h - 1); ++y)
    for (int x = std::max(b.x1 - 5, r.x); x <= std::min(b.x2 + 6, r.x + r.w - 1); ++x)
      if (Through(r, d, x, y, l)) out.push_back({x, y, l});
  return out;
}

std::vector<std::array<int, 3>> FloorWalk::Arrivals(const Room& r, const FloorDump::Door& d, int l) const {
  std::vector<std::array<int, 3>> out;
  if (!d.box) return out;
  const Box& b = *d.box;
  const bool across = d.wall == "Top" || d.wall == "Bottom";
  // For a top door in a room at y 256 the line is 308 on level 0 and 284 on level 1. Through
  // compares strictly, so standing on this line does not yet count as leaving by it.
  const int line = d.wall == "Top"      ? r.y + 52 - 24 * l
                   : d.wall == "Bottom" ? r.y + r.h - 30 + 24 * l
                   : d.wall == "Left"   ? r.x + 40 - 24 * l
                                        : r.x + r.w - 40 + 24 * l;
  for (int a = (across ? b.x1 - 5 : b.y1); a <= (across ? b.x2 + 6 : b.y2 + 11); ++a) {
    const int x = across ? a : line, y = across ? line : a;
    // The loop covers only the axis along the wall; this also drops the line where the door's box
    // does not reach it.
    if (x - 6 <= b.x2 && x + 5 >= b.x1 && y - 11 <= b.y2 && y >= b.y1) out.push_back({x, y, l});
  }
  return out;
}

bool FloorWalk::OverTheEdge(const Room& r, int x, int y) {
  return x < r.x + 16 || x > r.x + r.w - 16 || y < r.y + 28 || y > r.y + r.h - 28;
}

bool FloorWalk::InDoor(const FloorDump::Door& d, int x, int y) const {
  if (!d.box) return false;
  const Box& b = *d.box;
  return x - 6 <= b.x2 && x + 5 >= b.x1 && y - 11 <= b.y2 && y >= b.y1;
}

bool FloorWalk::Through(const Room& r, const FloorDump::Door& d, int x, int y, int l) const {
  if (!InDoor(d, x, y)) return false;
  const Box& b = *d.box;
  // Top and bottom doors of status 4 measure from the door's own box and ignore the level, so they
  // must be handled before the room thresholds. Left and right doors use those whatever their
  // status.
  if (d.status == 4 && d.wall == "Top") return y < b.y1 + 24;
  if (d.status == 4 && d.wall == "Bottom") return y > b.y1 + 4;
  if (d.wall == "Top") return y < r.y + 52 - 24 * l;
  if (d.wall == "Bottom") return y > r.y + r.h - 30 + 24 * l;
  if (d.wall == "Left") return x < r.x + 40 - 24 * l;
  return x > r.x + r.w - 40 + 24 * l;
}

}  // namespace bw::test
