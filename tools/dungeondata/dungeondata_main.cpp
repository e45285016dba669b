// dungeondata: writes the game's floor plans (data_d) and room templates (data_r) from the short
// authored sources beside this file. `dungeondata PLANS ROOMS OUTDIR`.
//
// A plan is drawn as eight rows of eight cells; every letter is a grid cell of the room of that
// letter (a rectangle of 1 or 2 cells each way). Doors are named by the pair of rooms they join
// and placed here on the shared wall at the first place both rooms have (the middle first), so
// the two doors of a pair always face each other. Entrance and exit doors are put on the walls
// where a transformed floor may need them: status-3 doors on the bottom, left and right walls,
// status-4 doors on the top, left and right walls; the level build keeps the one that ends on the
// wall its start direction asks for. A boss room's way on ("onward") is a door in its wall away
// from the room before it, leading nowhere: the crystal of the beaten boss opens the boss room's
// top door as the floor's exit, and the level build takes for the boss the candidate room that
// ends above that room, so each candidate gets the door on the wall that then becomes its top.
//
// A room template is written whole: its doors stand on every door place of the floor levels it
// serves (so it fits any room of its class and subclass under every transformation), its door
// and zone codes are worked out here by the rules the game's own template code uses, and its
// object layers are those of its class, filled where the source gives objects. Its outline walls
// close it all round but on the walls its "openings" names. A template marked
// "spawns" also gets one regular layout of spawn places and spike floors (StandardSpawnPlaces).
// A template marked "split" is a two-level room and stands for one template per layout of its
// size (SplitLayout), each with the door places its two levels reach; a template whose doors
// are on the lower level only has its lower floor and outline inside the upper outline.

#include <json-c/json.h>

#include "game/core/door_coordinates_table.h"
#include "game/dungeon/templates/template_object_layers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using bw::game::door_coordinates::kDoorXY;

int DoorX(int size, int position) { return kDoorXY[size][2 * (position - 1)]; }
int DoorY(int size, int position) { return kDoorXY[size][2 * (position - 1) + 1]; }

// The wall of a door place: 11, 12, 1 top; 2, 3, 4 right; 5, 6, 7 bottom; 8, 9, 10 left.
const char* Wall(int position) {
  const int p = (position - 1) % 12 + 1;
  if (p == 11 || p == 12 || p == 1) return "Top";
  if (p >= 2 && p <= 4) return "Right";
  if (p >= 5 && p <= 7) return "Bottom";
  return "Left";
}

// A door's rectangle: 32 along its wall and 24 deep, so that the places of opposite walls mirror
// into each other under every transformation.
int DoorW(int position) { const std::string w = Wall(position); return (w == "Top" || w == "Bottom") ? 32 : 24; }
int DoorH(int position) { const std::string w = Wall(position); return (w == "Top" || w == "Bottom") ? 24 : 32; }
// The outline wall: a band three tiles thick from 16 to 40 pixels inside the room's edge, where the
// door places are. The level build cuts a doorway into the wall under the point 4 pixels inside a
// door's corner, which lies 20 pixels from the room's edge on the top and left walls and 36 on the
// bottom and right ones (a transformed template turns any wall into any other); the two tiles
// outside the band are the ceiling beyond the room, which the level build fills from the room's
// corner cell, so no wall covers that cell.
constexpr int kOutlineFrom = 16, kOutline = 40;
// The width of an opening left in an outline wall: half as wide again as a door, so that a
// player walking by hand finds it.
constexpr int kOpening = 48;

// A door position under a transformation (the clock-face rules).
int TransformedPosition(int position, int t) {
  if (t == 0) return position;
  const int offset = position > 12 ? 12 : 0;
  const int p = position - offset;
  int q = p;
  switch (t) {
    case 1: q = 12 - p; break;
    case 2: q = 6 - p; break;
    case 3: q = p + 6; break;
    case 4: q = p + 3; break;
    case 5: q = p - 3; break;
    case 6: q = 3 - p; break;
    case 7: q = 9 - p; break;
    default: return position;
  }
  q = ((q % 12) + 12) % 12;
  if (q == 0) q = 12;
  return q + offset;
}

int SizeIndex(int w, int h) { return (w == 1 && h == 1) ? 0 : (w == 1) ? 1 : (h == 1) ? 2 : 3; }

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "dungeondata: %s\n", what.c_str());
  std::exit(1);
}

json_object* Int(int64_t v) { return json_object_new_int64(v); }
json_object* Str(const std::string& s) { return json_object_new_string(s.c_str()); }
void Put(json_object* o, const char* key, json_object* v) { json_object_object_add(o, key, v); }

int GetInt(json_object* o, const char* key, int fallback) {
  json_object* v = nullptr;
  return json_object_object_get_ex(o, key, &v) ? json_object_get_int(v) : fallback;
}
std::string GetStr(json_object* o, const char* key, const std::string& fallback = "") {
  json_object* v = nullptr;
  return json_object_object_get_ex(o, key, &v) ? json_object_get_string(v) : fallback;
}
json_object* Get(json_object* o, const char* key) {
  json_object* v = nullptr;
  return json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Floor plans

struct PlanDoor {
  int position, status, connected;
};

struct PlanRoom {
  char letter;
  int gx = 8, gy = 8, gx2 = -1, gy2 = -1;  // covered cells, inclusive
  int special = 0, specialSection = 0, section = 0, wallType = 0, sectionColor = 0;
  int warpTo = -1, warpFrom = -1;  // the room a warp here leads to, the room whose warp leads here
  std::vector<PlanDoor> doors;
  int W() const { return gx2 - gx + 1; }
  int H() const { return gy2 - gy + 1; }
  int Size() const { return SizeIndex(W(), H()); }
  bool HasPosition(int p) const {
    for (const PlanDoor& d : doors)
      if (d.position == p) return true;
    return false;
  }
};

// The places of a wall of a room, in the order a door is put there: the middle first.
std::vector<int> WallPlaces(const std::string& wall, bool lower) {
  std::vector<int> p;
  if (wall == "Top") p = {12, 11, 1};
  if (wall == "Right") p = {3, 2, 4};
  if (wall == "Bottom") p = {6, 7, 5};
  if (wall == "Left") p = {9, 10, 8};
  if (lower)
    for (int& q : p) q += 12;
  return p;
}

const char* Opposite(const std::string& wall) {
  if (wall == "Top") return "Bottom";
  if (wall == "Bottom") return "Top";
  if (wall == "Left") return "Right";
  return "Left";
}

// The wall of a facing b, or "" when the rooms share no wall.
std::string SharedWall(const PlanRoom& a, const PlanRoom& b) {
  const bool rowsMeet = a.gy <= b.gy2 && b.gy <= a.gy2;
  const bool colsMeet = a.gx <= b.gx2 && b.gx <= a.gx2;
  if (rowsMeet && b.gx == a.gx2 + 1) return "Right";
  if (rowsMeet && b.gx2 == a.gx - 1) return "Left";
  if (colsMeet && b.gy == a.gy2 + 1) return "Bottom";
  if (colsMeet && b.gy2 == a.gy - 1) return "Top";
  return "";
}

// A door place's point along its wall, in floor pixels.
int AlongWall(const PlanRoom& r, int position) {
  const std::string wall = Wall(position);
  if (wall == "Top" || wall == "Bottom") return r.gx * 256 + DoorX(r.Size(), position);
  return r.gy * 256 + DoorY(r.Size(), position);
}

void AddDoorPair(std::vector<PlanRoom>& rooms, int a, int b, bool lower, int statusA, const std::string& plan) {
  const std::string wall = SharedWall(rooms[a], rooms[b]);
  if (wall.empty())
    Fail(plan + ": rooms " + rooms[a].letter + " and " + rooms[b].letter + " share no wall");
  for (int pa : WallPlaces(wall, lower)) {
    if (rooms[a].HasPosition(pa)) continue;
    for (int pb : WallPlaces(Opposite(wall), lower)) {
      if (rooms[b].HasPosition(pb) || AlongWall(rooms[a], pa) != AlongWall(rooms[b], pb)) continue;
      rooms[a].doors.push_back({pa, statusA, b});
      rooms[b].doors.push_back({pb, 0, a});
      return;
    }
  }
  Fail(plan + ": no free facing places between " + rooms[a].letter + " and " + rooms[b].letter);
}

// Whether the place p of room r's wall faces another room: the grid cell beyond the wall there
// belongs to one.
bool FacesARoom(const std::vector<PlanRoom>& rooms, int r, int p) {
  const PlanRoom& a = rooms[size_t(r)];
  const std::string wall = Wall(p);
  int col = 0, row = 0;
  if (wall == "Top" || wall == "Bottom") {
    col = (a.gx * 256 + DoorX(a.Size(), p)) / 256;
    row = wall == "Top" ? a.gy - 1 : a.gy2 + 1;
  } else {
    row = (a.gy * 256 + DoorY(a.Size(), p)) / 256;
    col = wall == "Left" ? a.gx - 1 : a.gx2 + 1;
  }
  for (size_t o = 0; o < rooms.size(); ++o)
    if (int(o) != r && col >= rooms[o].gx && col <= rooms[o].gx2 && row >= rooms[o].gy && row <= rooms[o].gy2) return true;
  return false;
}

// Doors of the given status to outside the floor, one on each wall listed, at the first of its
// places that faces no room (a wall whose every place faces one gets none).
void AddOuterDoors(std::vector<PlanRoom>& rooms, int r, const std::vector<std::string>& walls, bool lower, int status,
                   const std::string& plan) {
  for (const std::string& wall : walls) {
    bool open = false, placed = false;
    for (int p : WallPlaces(wall, lower)) {
      if (FacesARoom(rooms, r, p)) continue;
      open = true;
      if (rooms[r].HasPosition(p)) continue;
      rooms[r].doors.push_back({p, status, -1});
      placed = true;
      break;
    }
    if (open && !placed) Fail(plan + ": no free place for an outer door of " + rooms[r].letter);
  }
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

json_object* BuildPlan(json_object* src, int number) {
  const std::string plan = "plan " + std::to_string(number) + " (" + GetStr(src, "note") + ")";
  json_object* cells = Get(src, "cells");
  const std::string order = GetStr(src, "order");
  if (cells == nullptr || json_object_array_length(cells) != 8) Fail(plan + ": cells must be 8 rows");
  std::vector<PlanRoom> rooms(order.size());
  std::map<char, int> index;
  for (size_t i = 0; i < order.size(); ++i) {
    rooms[i].letter = order[i];
    index[order[i]] = int(i);
  }
  for (int row = 0; row < 8; ++row) {
    const std::string line = json_object_get_string(json_object_array_get_idx(cells, row));
    if (line.size() != 8) Fail(plan + ": row " + std::to_string(row) + " must be 8 cells");
    for (int col = 0; col < 8; ++col) {
      const char c = line[col];
      if (c == '.') continue;
      auto it = index.find(c);
      if (it == index.end()) Fail(plan + ": cell letter " + std::string(1, c) + " is not in the order");
      PlanRoom& r = rooms[it->second];
      r.gx = std::min(r.gx, col);
      r.gy = std::min(r.gy, row);
      r.gx2 = std::max(r.gx2, col);
      r.gy2 = std::max(r.gy2, row);
    }
  }
  for (PlanRoom& r : rooms) {
    if (r.gx2 < 0) Fail(plan + ": room " + std::string(1, r.letter) + " has no cell");
    if (r.W() > 2 || r.H() > 2) Fail(plan + ": room " + std::string(1, r.letter) + " is larger than 2 x 2 cells");
    for (int row = r.gy; row <= r.gy2; ++row)
      for (int col = r.gx; col <= r.gx2; ++col)
        if (json_object_get_string(json_object_array_get_idx(cells, row))[col] != r.letter)
          Fail(plan + ": room " + std::string(1, r.letter) + " is not a rectangle");
  }
  if (json_object* props = Get(src, "rooms")) {
    json_object_object_foreach(props, key, val) {
      auto it = index.find(key[0]);
      if (it == index.end()) Fail(plan + ": properties for unknown room " + key);
      PlanRoom& r = rooms[it->second];
      r.special = GetInt(val, "special", 0);
      r.specialSection = GetInt(val, "specialSection", 0);
      r.section = GetInt(val, "section", 0);
      r.wallType = GetInt(val, "wallType", 0);
      r.sectionColor = GetInt(val, "sectionColor", 0);
      if (json_object* to = Get(val, "warp")) {
        auto dest = index.find(json_object_get_string(to)[0]);
        if (dest == index.end()) Fail(plan + ": room " + key + " warps to an unknown room");
        if (rooms[dest->second].warpFrom != -1) Fail(plan + ": two warps lead to room " + json_object_get_string(to));
        r.warpTo = dest->second;
        rooms[dest->second].warpFrom = it->second;
      }
    }
  }
  // Outer doors first, so that the paired doors take the places left.
  auto outer = [&](const char* key, int status, std::vector<std::string> defaultWalls) {
    json_object* list = Get(src, key);
    if (list == nullptr) return;
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
      const std::vector<std::string> parts = Split(json_object_get_string(json_object_array_get_idx(list, i)), '/');
      bool lower = false;
      std::vector<std::string> walls = defaultWalls;
      for (size_t k = 1; k < parts.size(); ++k) {
        if (parts[k] == "lower") lower = true;
        else walls = {parts[k]};
      }
      auto it = index.find(parts[0][0]);
      if (it == index.end()) Fail(plan + ": outer door of unknown room " + parts[0]);
      AddOuterDoors(rooms, it->second, walls, lower, status, plan);
    }
  };
  outer("entrance", 3, {"Bottom", "Left", "Right"});
  outer("exit", 4, {"Top", "Left", "Right"});
  outer("onward", 0, {"Top"});
  if (json_object* doors = Get(src, "doors")) {
    for (size_t i = 0; i < json_object_array_length(doors); ++i) {
      const std::string spec = json_object_get_string(json_object_array_get_idx(doors, i));
      const std::vector<std::string> parts = Split(spec, '/');
      if (parts[0].size() != 3 || parts[0][1] != '-') Fail(plan + ": door " + spec + " is not a-b");
      bool lower = false;
      int status = 0;
      for (size_t k = 1; k < parts.size(); ++k) {
        if (parts[k] == "lower") lower = true;
        else status = std::stoi(parts[k]);
      }
      auto a = index.find(parts[0][0]), b = index.find(parts[0][2]);
      if (a == index.end() || b == index.end()) Fail(plan + ": door " + spec + " names an unknown room");
      AddDoorPair(rooms, a->second, b->second, lower, status, plan);
    }
  }

  json_object* out = json_object_new_object();
  json_object* list = json_object_new_array();
  for (const PlanRoom& r : rooms) {
    json_object* room = json_object_new_object();
    Put(room, "GridX", Int(r.gx));
    Put(room, "GridY", Int(r.gy));
    Put(room, "GridW", Int(r.W()));
    Put(room, "GridH", Int(r.H()));
    Put(room, "x", Int(r.gx * 256));
    Put(room, "y", Int(r.gy * 256));
    Put(room, "width", Int(r.W() * 256));
    Put(room, "height", Int(r.H() * 256));
    json_object* doors = json_object_new_array();
    for (const PlanDoor& d : r.doors) {
      json_object* door = json_object_new_object();
      Put(door, "Position", Int(d.position));
      Put(door, "Location", Str(Wall(d.position)));
      Put(door, "x", Int(DoorX(r.Size(), d.position)));
      Put(door, "y", Int(DoorY(r.Size(), d.position)));
      Put(door, "Status", Int(d.status));
      Put(door, "ConnectedRoomIndex", Int(d.connected));
      json_object_array_add(doors, door);
    }
    Put(room, "Doors", doors);
    Put(room, "Section_ID", Int(r.section));
    Put(room, "Section_WallType", Int(r.wallType));
    // The colour of a section whose walls are switch blocks.
    Put(room, "Section_Color", Int(r.sectionColor));
    Put(room, "SpecialObj", Int(r.special));
    Put(room, "SpecialObjSection", Int(r.specialSection));
    Put(room, "Warp_DestRoomIndex", Int(r.warpTo));
    Put(room, "WarpDest_WarpRoomIndex", Int(r.warpFrom));
    json_object_array_add(list, room);
  }
  Put(out, "Rooms", list);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Room templates


json_object* Rect(int x, int y, int w, int h) {
  json_object* o = json_object_new_object();
  Put(o, "x", Int(x));
  Put(o, "y", Int(y));
  Put(o, "width", Int(w));
  Put(o, "height", Int(h));
  Put(o, "rotation", Int(0));
  Put(o, "name", Str(""));
  Put(o, "type", Str(""));
  Put(o, "properties", json_object_new_array());
  return o;
}

bool Overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
  return ax <= bx + bw && bx <= ax + aw && ay <= by + bh && by <= ay + ah;
}

// An object written in a source: its rectangle, and the gid, name, type, rotation and properties
// it gives (the hand-placed objects' handlers read the type and turn some pieces by the rotation).
json_object* SourceObject(json_object* o) {
  json_object* obj = Rect(GetInt(o, "x", 0), GetInt(o, "y", 0), GetInt(o, "width", 8), GetInt(o, "height", 8));
  if (Get(o, "gid")) Put(obj, "gid", Int(GetInt(o, "gid", -1)));
  if (Get(o, "name")) Put(obj, "name", Str(GetStr(o, "name")));
  if (Get(o, "type")) Put(obj, "type", Str(GetStr(o, "type")));
  if (Get(o, "rotation")) Put(obj, "rotation", Int(GetInt(o, "rotation", 0)));
  if (json_object* p = Get(o, "properties")) {
    json_object* list = json_object_new_array();
    json_object_object_foreach(p, key, val) {
      json_object* e = json_object_new_object();
      Put(e, "name", Str(key));
      Put(e, "value", json_object_get(val));
      json_object_array_add(list, e);
    }
    Put(obj, "properties", list);
  }
  return obj;
}

// "9-33,43" -> 9, 10, ..., 33, 43
std::vector<int> Ranges(const std::string& text) {
  std::vector<int> out;
  for (const std::string& part : Split(text, ',')) {
    const std::vector<std::string> ends = Split(part, '-');
    const int a = std::stoi(ends[0]), b = ends.size() > 1 ? std::stoi(ends[1]) : a;
    for (int v = a; v <= b; ++v) out.push_back(v);
  }
  return out;
}

// The spawn places of a room with `"spawns": true`, in its first section: the same regular
// layout for every size, inside the five-tile outline and clear of the middle of each wall, where
// the doors stand. The kinds share places, as hand-made rooms do; the used-space rules decide
// between them when the room is filled.
//   - enemy ground: a band across the middle;
//   - in each quarter: a pot row, a chest, a pot chest and a crystal;
//   - torches in the four inner corners (the monuments and the vuderedo pedestals stand apart:
//     BlockPlaces);
//   - a platform along the top wall for an altar or a shop, as tall as a shop: the platform search
//     reserves the place's own height (and 16 pixels below), while a shop always stands 64 pixels
//     tall from the place's top, so a lower place would let other objects in under the counter,
//     where the hero stands to buy;
//   - a moving spike block in the middle, and a guru bar turning about the middle (a bar's place
//     is as long as the bar, its pivot at the place's middle);
//   - a jail in the top left corner;
//   - two rolling spike bars: one that rolls left and right across the lower part of the room and
//     one that rolls up and down beside the middle; each one's track runs to the outline walls,
//     and neither track crosses a door's way in.
struct SpawnPlace {
  const char* layer;
  int x, y, w, h;
  int gid = -1;  // the tile of the piece, for the kinds that tell their pieces by it
};
// The rolling spike bars: 219 stands upright and rolls along x, 218 lies flat and rolls along y.
constexpr int kRollingSpikeAcross = 219, kRollingSpikeUpDown = 218;
// The height of every shop the special-object pass makes on a platform place.
constexpr int kShopHeight = 64;
std::vector<SpawnPlace> StandardSpawnPlaces(int w, int h) {
  std::vector<SpawnPlace> p = {{"Enemies", 48, h / 2 - 40, w - 96, 80}};
  for (const auto& [qx, qy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
    const int x = 48 + qx * (w / 2 - 32), y = 48 + qy * (h / 2 - 32);
    p.push_back({"Pots", x, y, 32, 16});
    p.push_back({"Treasures", x + 40, y, 16, 16});
    p.push_back({"PotTreasures", x, y + 24, 16, 16});
    p.push_back({"Crystals", x + 24, y + 24, 16, 16});
  }
  for (const auto& [x, y] : {std::pair{48, 48}, std::pair{w - 64, 48}, std::pair{48, h - 64}, std::pair{w - 64, h - 64}})
    p.push_back({"Torches", x, y, 16, 16});
  p.push_back({"Altars", 48, 48, w - 96, kShopHeight});
  p.push_back({"MovingSpikeBlocks", w / 2 - 16, h / 2 - 16, 32, 32});
  p.push_back({"GuruBars", w / 2 - 64, h / 2 - 8, 128, 16});
  // Ten tiles wide, as both kinds of jail need, in the top left corner.
  p.push_back({"Jails", 48, 48, 80, 40});
  p.push_back({"RollingSpikes", w / 2 - 8, h - 96, 16, 32, kRollingSpikeAcross});
  p.push_back({"RollingSpikes", w - 96, h / 2 - 8, 32, 16, kRollingSpikeUpDown});
  return p;
}

// The spike floors of a room with spawn places (the template's own "Spikes" layer): two strips
// below the middle band, one each side.
std::vector<SpawnPlace> StandardSpikeFloors(int w, int h) {
  return {{"Spikes", 64, h / 2 + 48, 32, 16}, {"Spikes", w - 96, h / 2 + 48, 32, 16}};
}

// A two-level room ("split": true): a rectangle of lower floor, sunk below the upper floor that
// fills the rest of the room. It lies against the room's left and bottom walls, or against the
// whole bottom, so that its top edge and, for the corner, its right edge face the upper floor;
// flips turn it to every other corner and side. Along its outer walls its own outline stands 24
// pixels inside the upper one, where the lower door places are; along the edges that face the
// upper floor a ledge stands on both levels, the upper floor's edge and the lower floor's cliff
// under it; a flight of stairs in the middle of the top edge leads from one to the other. The
// door places it takes are those each level reaches: an upper place whose doorway opens onto the
// upper floor, a lower place inside the sunk rectangle whose doorway opens below the ledge. A
// split template never turns: the flight is always drawn upright. Its walls are of the set that
// stands wherever the room has an upper door, as every split room has, and that the wall
// decoration knows.
struct Piece {
  int x, y, w, h, gid;
};
struct SplitLayout {
  int lx = 0, ly = 0, lw = 0, lh = 0;  // the lower floor
  int sx = 0;                           // the flight's left edge, at the top edge ly
  std::vector<Piece> ledgeUpper, lower;
  std::vector<int> doors;
};
constexpr int kLowerInset = 40, kBand = 24, kFlight = 32;

bool Meets(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}
bool Within(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
  return ax >= bx && ay >= by && ax + aw <= bx + bw && ay + ah <= by + bh;
}

// The spawn places of a room, inside the outline its floor has: in a room of the lower floor
// level only that outline stands a band further in, and the places keep as far inside it as
// they keep inside the upper one elsewhere; one the narrower floor leaves no room for is left out.
std::vector<SpawnPlace> SpawnPlacesInside(int w, int h, bool lowerOnly) {
  if (!lowerOnly) return StandardSpawnPlaces(w, h);
  std::vector<SpawnPlace> places;
  const int in = kLowerInset + kBand;
  for (SpawnPlace p : StandardSpawnPlaces(w - 2 * kBand, h - 2 * kBand)) {
    p.x += kBand, p.y += kBand;
    if (Within(p.x, p.y, p.w, p.h, in, in, w - 2 * in, h - 2 * in)) places.push_back(p);
  }
  return places;
}

// The strip a hero walks through just inside a door place's wall: 16 pixels wide in the middle
// of the doorway, 24 deep (the next band in from the door's own).
std::array<int, 4> InnerStrip(int size, int p) {
  const int x = DoorX(size, p), y = DoorY(size, p);
  const std::string wall = Wall(p);
  if (wall == "Top") return {x + 8, y + 24, 16, kBand};
  if (wall == "Bottom") return {x + 8, y - kBand, 16, kBand};
  if (wall == "Left") return {x + 24, y + 8, kBand, 16};
  return {x - kBand, y + 8, kBand, 16};
}

// The way in from a door place: the 16 pixels in the middle of its doorway, from the door's
// inner edge kWayIn deep into the room. A block standing there leaves a hero who comes through the
// door a wall in his face, and the monuments' own door test looks only 24 pixels out.
constexpr int kWayIn = 48;
std::array<int, 4> WayIn(int size, int p) {
  const int x = DoorX(size, p), y = DoorY(size, p);
  const std::string wall = Wall(p);
  if (wall == "Top") return {x + 8, y + DoorH(p), 16, kWayIn};
  if (wall == "Bottom") return {x + 8, y - kWayIn, 16, kWayIn};
  if (wall == "Left") return {x + DoorW(p), y + 8, kWayIn, 16};
  return {x - kWayIn, y + 8, kWayIn, 16};
}

// The layout with its lower floor at (lx, ly) .. (lx + lw, h - kLowerInset); false when it leaves
// no door of one level, or no room for the flight.
bool MakeSplit(int size, int w, int h, int lx, int ly, int lw, SplitLayout* out) {
  SplitLayout s;
  s.lx = lx, s.ly = ly, s.lw = lw, s.lh = h - kLowerInset - ly;
  const bool corner = lx + lw < w - kLowerInset;  // its right edge faces the upper floor
  const int right = lx + lw;
  const int from = lx + kBand, to = right - kBand;
  s.sx = ((from + to) / 2 - kFlight / 2) / 8 * 8;
  if (s.sx < from || s.sx + kFlight > to || s.lh < kBand + kFlight + 16) return false;
  // The ledge: the upper floor's edge (floor above it) and the lower floor's cliff (floor below),
  // open over the flight; for the corner also down its right edge.
  for (const auto& [a, b] : {std::pair{lx, s.sx}, std::pair{s.sx + kFlight, right}}) {
    if (b <= a) continue;
    s.ledgeUpper.push_back({a, ly, b - a, kBand, 29});
    s.lower.push_back({a, ly, b - a, kBand, 32});
  }
  if (corner) {
    s.ledgeUpper.push_back({right - kBand, ly, kBand, s.lh, 30});
    s.lower.push_back({right - kBand, ly, kBand, s.lh, 31});
  }
  // The lower floor's own outline along the room's walls.
  s.lower.push_back({lx, h - kLowerInset - kBand, lw, kBand, 29});
  s.lower.push_back({lx, ly, kBand, s.lh, 30});
  if (!corner) s.lower.push_back({right - kBand, ly, kBand, s.lh, 31});

  std::vector<Piece> all = s.ledgeUpper;
  all.insert(all.end(), s.lower.begin(), s.lower.end());
  // The most pieces the level build can find under a door's corner, 4 pixels in: the corner
  // that a flip of the template makes the door's top left is any of the four.
  auto probeIn = [&](int p, const std::vector<Piece>& pieces) {
    int most = 0;
    const int x = DoorX(size, p), y = DoorY(size, p);
    for (const int px : {x + 4, x + DoorW(p) - 5})
      for (const int py : {y + 4, y + DoorH(p) - 5}) {
        int n = 0;
        for (const Piece& q : pieces)
          if (Meets(px, py, 1, 1, q.x, q.y, q.w, q.h)) ++n;
        most = std::max(most, n);
      }
    return most;
  };
  bool upper = false, lowerDoor = false;
  for (int p = 1; p <= 24; ++p) {
    const std::array<int, 4> strip = InnerStrip(size, p);
    if (p <= 12) {
      // An upper doorway opens onto the upper floor, and the level build cuts the outline there.
      if (Meets(strip[0], strip[1], strip[2], strip[3], s.lx, s.ly, s.lw, s.lh) || probeIn(p, all) != 0) continue;
      upper = true;
    } else {
      // A lower door stands in the lower floor's outline, its doorway clear of the ledge, and
      // the level build finds that outline, and only it, under the door's corner.
      if (!Within(DoorX(size, p), DoorY(size, p), DoorW(p), DoorH(p), s.lx, s.ly, s.lw, s.lh)) continue;
      bool clear = true;
      for (const Piece& q : s.ledgeUpper) clear &= !Meets(strip[0], strip[1], strip[2], strip[3], q.x, q.y, q.w, q.h);
      if (!clear || probeIn(p, all) != 1) continue;
      lowerDoor = true;
    }
    s.doors.push_back(p);
  }
  if (!upper || !lowerDoor) return false;
  *out = s;
  return true;
}

// The split layouts of a room size whose door places are not all offered by another: the lower
// floor along the whole bottom or in the bottom left corner, its edges at every 8 pixels.
std::vector<SplitLayout> SplitLayouts(int size, int w, int h) {
  std::vector<SplitLayout> found;
  for (int ly = kLowerInset + kBand; ly < h; ly += 8)
    for (int right = kLowerInset + 2 * kBand + kFlight; right <= w - kLowerInset; right += 8) {
      SplitLayout s;
      if (MakeSplit(size, w, h, kLowerInset, ly, right - kLowerInset, &s)) found.push_back(s);
    }
  auto covers = [](const SplitLayout& a, const SplitLayout& b) {
    return std::includes(a.doors.begin(), a.doors.end(), b.doors.begin(), b.doors.end());
  };
  std::vector<SplitLayout> kept;
  for (size_t i = 0; i < found.size(); ++i) {
    bool covered = false;
    for (size_t j = 0; j < found.size() && !covered; ++j)
      covered = j != i && covers(found[j], found[i]) && (found[j].doors != found[i].doors || j < i);
    if (!covered) kept.push_back(found[i]);
  }
  return kept;
}

// Whether a spawn place stands clear of a split room's ledge, flight and lower outline, on one
// floor level.
bool SplitLeavesFree(const SplitLayout* split, const SpawnPlace& place) {
  if (split == nullptr) return true;
  const int margin = 8;
  const auto meets = [&](int x, int y, int w, int h) {
    return Meets(place.x - margin, place.y - margin, place.w + 2 * margin, place.h + 2 * margin, x, y, w, h);
  };
  for (const Piece& q : split->lower)
    if (meets(q.x, q.y, q.w, q.h)) return false;
  if (meets(split->sx, split->ly - kFlight, kFlight, 3 * kFlight)) return false;
  const bool inLower = Within(place.x, place.y, place.w, place.h, split->lx, split->ly, split->lw, split->lh);
  return inLower || !Meets(place.x, place.y, place.w, place.h, split->lx, split->ly, split->lw, split->lh);
}

// The places of the 32 x 32 blocks the special-object pass may build, monuments and vuderedo
// pedestals: for each kind the spots nearest two points, one towards a corner and one towards the
// opposite corner, each inside the floor's outline by the kind's margins, off the way in of every
// door place the template offers, clear of a split room's ledge, flight and lower outline and of
// the blocks of the kinds placed before (where the room leaves space for that), and the second one
// far enough from the first that both may stand. The monuments take the diagonal from the top
// left, their middles 128 pixels apart (one call of the monuments keeps them so); the pedestals
// the other diagonal, 16 pixels clear of any wall round them and 32 below, as the pedestal's wall
// test asks. A kind whose spots the doors leave too few gets one place, or none.
std::vector<SpawnPlace> BlockPlaces(int size, int w, int h, bool lowerOnly, const SplitLayout* split,
                                    const std::vector<int>& positions) {
  constexpr int kSide = 32;
  const int in = lowerOnly ? kLowerInset + kBand : kLowerInset;
  struct Kind {
    const char* layer;
    int left, top, right, bottom;  // the floor kept free round the block
    int spacing;                   // between the middles of the kind's two places
    std::array<int, 4> targets;    // the two points, as (x, y) from the outline's corners
  };
  const Kind kinds[] = {
      {"Monuments", 8, 8, 8, 8, 128, {32, 32, -64, -80}},
      {"Vuderedos", 16, 16, 16, 32, 0, {-72, 24, 24, -88}},
  };
  std::vector<SpawnPlace> out;
  for (const Kind& kind : kinds) {
    // Clear of the other kinds' blocks where the room leaves space for that; where it does not,
    // the kinds share places, and the used-space rules decide between them when the room is filled.
    bool apartFromOthers = true;
    const auto clear = [&](int x, int y) {
      for (const int p : positions) {
        const std::array<int, 4> way = WayIn(size, p);
        if (Meets(x, y, kSide, kSide, way[0], way[1], way[2], way[3])) return false;
      }
      for (const SpawnPlace& b : out)
        if (apartFromOthers && Meets(x - kind.left, y - kind.top, kSide + kind.left + kind.right,
                                     kSide + kind.top + kind.bottom, b.x, b.y, b.w, b.h))
          return false;
      return SplitLeavesFree(split, {kind.layer, x, y, kSide, kSide});
    };
    const auto nearest = [&](int tx, int ty, const SpawnPlace* apart) -> std::optional<SpawnPlace> {
      std::optional<SpawnPlace> best;
      long bestD = 0;
      for (int y = in + kind.top; y + kSide + kind.bottom <= h - in; y += 8)
        for (int x = in + kind.left; x + kSide + kind.right <= w - in; x += 8) {
          if (!clear(x, y)) continue;
          if (apart != nullptr) {
            const double dx = x - apart->x, dy = y - apart->y;
            if (std::sqrt(dx * dx + dy * dy) < kind.spacing || Meets(x, y, kSide, kSide, apart->x, apart->y, kSide, kSide))
              continue;
          }
          const long d = long(x - tx) * (x - tx) + long(y - ty) * (y - ty);
          if (!best || d < bestD) best = SpawnPlace{kind.layer, x, y, kSide, kSide}, bestD = d;
        }
      return best;
    };
    // A target given from the far side (negative) counts from the outline's right or bottom.
    const auto at = [&](int v, int extent) { return v >= 0 ? in + v : extent - in + v; };
    std::optional<SpawnPlace> first = nearest(at(kind.targets[0], w), at(kind.targets[1], h), nullptr);
    if (!first) {
      apartFromOthers = false;
      first = nearest(at(kind.targets[0], w), at(kind.targets[1], h), nullptr);
    }
    if (!first) continue;
    out.push_back(*first);
    if (const std::optional<SpawnPlace> next = nearest(at(kind.targets[2], w), at(kind.targets[3], h), &*first))
      out.push_back(*next);
  }
  return out;
}

// A spawn place cut at the lower floor's edges, and at its outline's and ledge's inner edges, into
// the pieces that stand wholly on one floor level, clear of the ledge, the flight and the outline:
// the level build sets a place's enemies on the floor level of its corner, and one set on the
// other level than it stands on walks off where no wall of its own level stands. A place of a
// room of one level stays whole.
std::vector<SpawnPlace> OnOneLevel(const SplitLayout* split, const SpawnPlace& place) {
  if (split == nullptr) return {place};
  const int margin = 8;
  const int inLeft = split->lx + kBand + margin, inRight = split->lx + split->lw - kBand - margin;
  const int inTop = split->ly + kBand + margin, inBottom = split->ly + split->lh - kBand - margin;
  std::vector<int> xs = {place.x, place.x + place.w}, ys = {place.y, place.y + place.h};
  for (const int x : {split->lx - margin, inLeft, inRight, split->lx + split->lw + margin})
    if (x > place.x && x < place.x + place.w) xs.push_back(x);
  for (const int y : {split->ly - margin, inTop, inBottom, split->ly + split->lh + margin})
    if (y > place.y && y < place.y + place.h) ys.push_back(y);
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  std::vector<SpawnPlace> pieces;
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      SpawnPlace piece = place;
      piece.x = xs[i], piece.y = ys[j], piece.w = xs[i + 1] - xs[i], piece.h = ys[j + 1] - ys[j];
      if (piece.w < 16 || piece.h < 16) continue;
      const bool inLower = Within(piece.x, piece.y, piece.w, piece.h, inLeft, inTop, inRight - inLeft, inBottom - inTop);
      const bool onUpper = !Meets(piece.x, piece.y, piece.w, piece.h, split->lx - margin, split->ly - margin,
                                  split->lw + 2 * margin, split->lh + 2 * margin);
      const bool byFlight = Meets(piece.x, piece.y, piece.w, piece.h, split->sx - margin, split->ly - kFlight - margin,
                                  kFlight + 2 * margin, 3 * kFlight + 2 * margin);
      if ((inLower || onUpper) && !byFlight) pieces.push_back(piece);
    }
  return pieces;
}

json_object* BuildTemplate(json_object* src, const std::string& name, int cls, const SplitLayout* split = nullptr) {
  const std::string where = "template " + std::to_string(cls) + "/" + std::to_string(GetInt(src, "sub", 0)) + " " + name;
  const int size = GetInt(src, "size", 0);
  if (size < 0 || size > 3) Fail(where + ": size must be 0-3");
  const int w = (size == 2 || size == 3) ? 512 : 256, h = (size == 1 || size == 3) ? 512 : 256;
  json_object* t = json_object_new_object();
  Put(t, "name", Str(name));
  Put(t, "type", Str(GetStr(src, "type")));
  // A house's interior is found by this id, which the house object's "House" property names.
  if (json_object* id = Get(src, "id")) Put(t, "id", json_object_get(id));
  json_object* props = json_object_new_array();
  if (json_object* p = Get(src, "properties")) {
    json_object_object_foreach(p, key, val) {
      json_object* e = json_object_new_object();
      Put(e, "name", Str(key));
      Put(e, "value", json_object_get(val));
      json_object_array_add(props, e);
    }
  }
  Put(t, "properties", props);
  Put(t, "width", Int(w));
  Put(t, "height", Int(h));
  Put(t, "SizeIndex", Int(size));
  // A template that is not square keeps its shape where the subclass names the room's size: only
  // the classes whose pick turns a tall template for a wide room (0 and 1) may turn it.
  const bool turns = split == nullptr && (!(size == 1 || size == 2) || cls == 0 || cls == 1);
  bool allows[8];
  json_object* allowed = json_object_new_array();
  for (int k = 0; k < 8; ++k) {
    allows[k] = k < 4 || turns;
    json_object_array_add(allowed, json_object_new_boolean(allows[k]));
  }
  Put(t, "RoomTransformationsAllowed", allowed);

  // Doors on every place of the floor levels served.
  const std::string levels = GetStr(src, "doors", "all");
  std::vector<int> positions;
  for (int p = 1; p <= 24; ++p)
    if (levels == "all" || (levels == "upper" && p <= 12) || (levels == "lower" && p > 12)) positions.push_back(p);
  if (split != nullptr) positions = split->doors;
  // "doorPlaces" keeps only the places it lists: a template whose pieces leave clear only the ways
  // in from those places serves only rooms whose doors stand there.
  if (json_object* places = Get(src, "doorPlaces")) {
    std::set<int> keep;
    for (size_t i = 0; i < json_object_array_length(places); ++i) {
      const int p = json_object_get_int(json_object_array_get_idx(places, i));
      if (std::find(positions.begin(), positions.end(), p) == positions.end())
        Fail(where + ": door place " + std::to_string(p) + " is not one of its floor levels'");
      keep.insert(p);
    }
    positions.assign(keep.begin(), keep.end());
  }
  json_object* doors = json_object_new_array();
  for (int p : positions) {
    json_object* d = Rect(DoorX(size, p), DoorY(size, p), DoorW(p), DoorH(p));
    Put(d, "Position", Int(p));
    Put(d, "Location", Str(Wall(p)));
    json_object_array_add(doors, d);
  }

  // Sections: one zone over the whole room unless the source gives the first section's zones; the
  // source's "section" fills the first section's layers (its area, zones, spawn places). A class-7
  // template's section stands at its own id too.
  json_object* sectionSrc = Get(src, "section");
  std::vector<std::array<int, 4>> zoneRects;
  if (json_object* given = sectionSrc ? Get(sectionSrc, "Zones") : nullptr) {
    if (json_object_array_length(given) > 4) Fail(where + ": a section holds at most four zones");
    for (size_t i = 0; i < json_object_array_length(given); ++i) {
      json_object* z = json_object_array_get_idx(given, i);
      zoneRects.push_back({GetInt(z, "x", 0), GetInt(z, "y", 0), GetInt(z, "width", w), GetInt(z, "height", h)});
    }
  } else {
    zoneRects.push_back({0, 0, w, h});
  }
  const int builtIn = GetInt(src, "builtInSection", 0);
  // A class-7 template serves every id of its family, which transformations reach: ids up to 30.
  const int sectionCount = builtIn > 0 ? 31 : 1;
  json_object* spawnsFlag = Get(src, "spawns");
  const bool spawns = spawnsFlag != nullptr && json_object_get_boolean(spawnsFlag);
  if (spawns && bw::game::templates::kTemplateSectionLayers[cls][0] == nullptr)
    Fail(where + ": a class without sections has no spawn places");
  std::vector<SpawnPlace> spawnPlaces;
  if (spawns) {
    spawnPlaces = SpawnPlacesInside(w, h, levels == "lower");
    for (const SpawnPlace& m : BlockPlaces(size, w, h, levels == "lower", split, positions)) spawnPlaces.push_back(m);
  }
  json_object* sections = json_object_new_array();
  for (int s = 0; s < sectionCount; ++s) {
    json_object* section = json_object_new_object();
    // Every section layer there is (class 0's row), whatever the class: the loader reads its class's.
    for (const char* const* name = bw::game::templates::kTemplateSectionLayers[0]; *name != nullptr; ++name) {
      const std::string layer = *name;
      json_object* arr = json_object_new_array();
      json_object* given = s == 0 && sectionSrc ? Get(sectionSrc, layer.c_str()) : nullptr;
      if (layer == "Zones") {
        for (size_t z = 0; z < zoneRects.size(); ++z) {
          json_object* zone = given ? SourceObject(json_object_array_get_idx(given, z))
                                    : Rect(zoneRects[z][0], zoneRects[z][1], zoneRects[z][2], zoneRects[z][3]);
          if (!given || !Get(json_object_array_get_idx(given, z), "type")) json_object_object_add(zone, "type", Str("Open"));
          json_object_array_add(arr, zone);
        }
      } else if (given) {
        for (size_t i = 0; i < json_object_array_length(given); ++i)
          json_object_array_add(arr, SourceObject(json_object_array_get_idx(given, i)));
      }
      if (s == 0 && spawns)
        for (const SpawnPlace& whole : spawnPlaces) {
          if (layer != whole.layer) continue;
          // The enemies' ground band crosses the room: its pieces on each level are kept.
          const std::vector<SpawnPlace> places =
              std::string(whole.layer) == "Enemies" ? OnOneLevel(split, whole) : std::vector<SpawnPlace>{whole};
          for (const SpawnPlace& place : places) {
            if (!SplitLeavesFree(split, place)) continue;
            json_object* o = Rect(place.x, place.y, place.w, place.h);
            if (place.gid >= 0) Put(o, "gid", Int(place.gid));
            json_object_array_add(arr, o);
          }
        }
      Put(section, layer.c_str(), arr);
    }
    json_object_array_add(sections, section);
  }

  // Door and zone codes, as the template code computes them.
  int64_t codes[8] = {};
  int64_t zoneCodes[8][4] = {};
  for (int p : positions) {
    for (int k = 0; k < 8; ++k) {
      if (!allows[k]) continue;
      const int q = TransformedPosition(p, k);
      codes[k] |= int64_t{1} << (q - 1);
      // A door reaches each zone its rectangle touches.
      for (size_t z = 0; z < zoneRects.size(); ++z)
        if (Overlap(DoorX(size, p), DoorY(size, p), DoorW(p), DoorH(p), zoneRects[z][0], zoneRects[z][1], zoneRects[z][2],
                    zoneRects[z][3]))
          zoneCodes[k][z] |= int64_t{1} << (q - 1);
    }
  }
  json_object* dc = json_object_new_array();
  for (int k = 0; k < 8; ++k) json_object_array_add(dc, Int(positions.empty() ? 0 : codes[k]));
  json_object* zc = json_object_new_array();
  for (int k = 0; k < 8; ++k) {
    json_object* perSection = json_object_new_array();
    json_object* zones = json_object_new_array();
    for (int z = 0; z < 4; ++z) json_object_array_add(zones, Int(zoneCodes[k][z]));
    json_object_array_add(perSection, zones);
    json_object_array_add(zc, perSection);
  }
  if (!positions.empty()) {
    Put(t, "DoorCode", dc);
    Put(t, "ZoneCodes", zc);
  } else {
    json_object_put(dc);
    json_object_put(zc);
  }
  Put(t, "Sections", sections);

  // Object layers: every layer of the class, filled from the source's objects and gid lists.
  json_object* layers = Get(src, "layers");
  json_object* gallery = Get(src, "gallery");
  json_object* dryFlag = Get(src, "dry");
  const bool dry = dryFlag != nullptr && json_object_get_boolean(dryFlag);
  if (dry && layers != nullptr && Get(layers, "Water") != nullptr) Fail(where + ": a dry template has no water");
  for (const char* name : bw::game::templates::kTemplateObjectLayers[cls]) {
    if (name == nullptr) break;
    const std::string layer = name;
    if (layer == "Doors") {
      Put(t, "Doors", doors);
      continue;
    }
    // A "dry" template has no water layer at all: its rooms take no water, not even on the levels
    // that flood every room whose template marks where water may go, so its moving floors run.
    if (layer == "Water" && dry) continue;
    json_object* arr = json_object_new_array();
    if (layer == "WallsUpper") {
      // The outline: a corner at each corner and a run along each side, so the floor lies inside
      // and the ceiling fill stays outside.
      auto piece = [&](int x, int y, int pw, int ph, int gid) {
        json_object* o = Rect(x, y, pw, ph);
        Put(o, "gid", Int(gid));
        json_object_array_add(arr, o);
      };
      // A wall the source names in "openings" is left open in its middle, kOpening wide: a room
      // of a floor without doors is joined to its neighbour, or to the way in, through such gaps.
      std::set<std::string> open;
      if (json_object* list = Get(src, "openings"))
        for (size_t i = 0; i < json_object_array_length(list); ++i)
          open.insert(json_object_get_string(json_object_array_get_idx(list, i)));
      for (const std::string& wall : open)
        if (wall != "Top" && wall != "Bottom" && wall != "Left" && wall != "Right")
          Fail(where + ": no wall \"" + wall + "\" to open");
      // Such a room's walls reach out to its edge: no ceiling lies beyond them, and the gap
      // between two rooms' walls would be a way round either.
      const int k = kOutline, f = open.empty() ? kOutlineFrom : 0, t = kOutline - f;
      piece(f, f, t, t, 11);
      piece(w - k, f, t, t, 12);
      piece(f, h - k, t, t, 9);
      piece(w - k, h - k, t, t, 10);
      // A run along a side from `from` to `to`, split around the middle when the side is open.
      auto run = [&](const char* wall, int from, int to, auto&& place) {
        if (!open.count(wall)) return place(from, to);
        const int middle = (from + to) / 2;
        place(from, middle - kOpening / 2);
        place(middle + kOpening / 2, to);
      };
      run("Top", k, w - k, [&](int a, int b) { piece(a, f, b - a, t, 32); });
      run("Bottom", k, w - k, [&](int a, int b) { piece(a, h - k, b - a, t, 29); });
      run("Left", k, h - k, [&](int a, int b) { piece(f, a, t, b - a, 30); });
      run("Right", k, h - k, [&](int a, int b) { piece(w - k, a, t, b - a, 31); });
    }
    if (split != nullptr) {
      auto piece = [&](const Piece& q) {
        json_object* o = Rect(q.x, q.y, q.w, q.h);
        Put(o, "gid", Int(q.gid));
        json_object_array_add(arr, o);
      };
      if (layer == "WallsUpper")
        for (const Piece& q : split->ledgeUpper) piece(q);
      if (layer == "WallsLower")
        for (const Piece& q : split->lower) piece(q);
      if (layer == "Stairs") piece({split->sx, split->ly, kFlight, kFlight, 8});
      if (layer == "LowerFloor") json_object_array_add(arr, Rect(split->lx, split->ly, split->lw, split->lh));
    }
    if (levels == "lower") {
      // A room of the lower floor level only: its floor is sunk inside the upper outline, and
      // its own outline stands 24 pixels inside that one, where the lower door places are. The
      // upper outline is of the set that stands only where a room has an upper door, which such
      // a room has not; its own outline is of the set that stands in every room of its class, so
      // that it keeps the hero on his floor.
      const int k = kLowerInset;
      if (layer == "LowerFloor") json_object_array_add(arr, Rect(k, k, w - 2 * k, h - 2 * k));
      if (layer == "WallsLower")
        for (const Piece& q : {Piece{k, k, w - 2 * k, kBand, 28}, Piece{k, h - k - kBand, w - 2 * k, kBand, 25},
                               Piece{k, k, kBand, h - 2 * k, 26}, Piece{w - k - kBand, k, kBand, h - 2 * k, 27}}) {
          json_object* o = Rect(q.x, q.y, q.w, q.h);
          Put(o, "gid", Int(q.gid));
          json_object_array_add(arr, o);
        }
    }
    if (spawns)
      for (const SpawnPlace& place : StandardSpikeFloors(w, h))
        if (layer == place.layer && SplitLeavesFree(split, place)) json_object_array_add(arr, Rect(place.x, place.y, place.w, place.h));
    if (json_object* given = layers ? Get(layers, layer.c_str()) : nullptr) {
      for (size_t i = 0; i < json_object_array_length(given); ++i)
        json_object_array_add(arr, SourceObject(json_object_array_get_idx(given, i)));
    }
    if (json_object* gids = gallery ? Get(gallery, layer.c_str()) : nullptr) {
      // One 16-pixel tile object per gid, in rows inside the walls.
      int i = int(json_object_array_length(arr));
      for (int gid : Ranges(json_object_get_string(gids))) {
        const int col = i % ((w - 64) / 16), row = i / ((w - 64) / 16);
        json_object* obj = Rect(32 + col * 16, 32 + row * 16, 16, 16);
        Put(obj, "gid", Int(gid));
        json_object_array_add(arr, obj);
        ++i;
      }
    }
    Put(t, layer.c_str(), arr);
  }
  return t;
}

json_object* ReadJson(const char* path) {
  json_object* doc = json_object_from_file(path);
  if (doc == nullptr) Fail(std::string("cannot read ") + path + ": " + json_util_get_last_err());
  return doc;
}

void Write(const std::string& path, json_object* doc) {
  if (json_object_to_file_ext(path.c_str(), doc, JSON_C_TO_STRING_PLAIN) != 0) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: dungeondata PLANS ROOMS OUTDIR\n");
    return 2;
  }
  json_object* plans = ReadJson(argv[1]);
  json_object* classes = json_object_new_array();
  for (int c = 0; c < 7; ++c) json_object_array_add(classes, json_object_new_array());
  for (size_t i = 0; i < json_object_array_length(plans); ++i) {
    json_object* src = json_object_array_get_idx(plans, i);
    const int cls = GetInt(src, "class", -1);
    if (cls < 0 || cls > 6) Fail("plan " + std::to_string(i) + ": class must be 0-6");
    json_object_array_add(json_object_array_get_idx(classes, cls), BuildPlan(src, int(i)));
  }
  Write(std::string(argv[3]) + "/data_d", classes);

  json_object* rooms = ReadJson(argv[2]);
  json_object* table = json_object_new_array();
  for (int c = 0; c < 10; ++c) json_object_array_add(table, json_object_new_array());
  for (size_t i = 0; i < json_object_array_length(rooms); ++i) {
    json_object* src = json_object_array_get_idx(rooms, i);
    const int cls = GetInt(src, "class", -1), sub = GetInt(src, "sub", -1);
    if (cls < 0 || cls > 9 || sub < 0) Fail("template " + std::to_string(i) + ": class 0-9 and a subclass wanted");
    json_object* subs = json_object_array_get_idx(table, cls);
    while (int(json_object_array_length(subs)) <= sub) json_object_array_add(subs, json_object_new_array());
    std::vector<std::string> names;
    if (json_object* list = Get(src, "names")) {
      for (size_t k = 0; k < json_object_array_length(list); ++k)
        names.push_back(json_object_get_string(json_object_array_get_idx(list, k)));
    } else {
      names.push_back(GetStr(src, "name"));
    }
    json_object* splitFlag = Get(src, "split");
    if (splitFlag != nullptr && json_object_get_boolean(splitFlag)) {
      // One template per layout of its size, numbered after its name.
      const int size = GetInt(src, "size", 0);
      const int w = (size == 2 || size == 3) ? 512 : 256, h = (size == 1 || size == 3) ? 512 : 256;
      const std::vector<SplitLayout> layouts = SplitLayouts(size, w, h);
      if (layouts.empty()) Fail("template " + std::to_string(i) + ": no split layout fits size " + std::to_string(size));
      for (size_t k = 0; k < layouts.size(); ++k)
        json_object_array_add(json_object_array_get_idx(subs, sub),
                              BuildTemplate(src, names[0] + " " + std::to_string(k + 1), cls, &layouts[k]));
      continue;
    }
    for (const std::string& name : names)
      json_object_array_add(json_object_array_get_idx(subs, sub), BuildTemplate(src, name, cls));
  }
  Write(std::string(argv[3]) + "/data_r", table);
  json_object_put(plans);
  json_object_put(classes);
  json_object_put(rooms);
  json_object_put(table);
  return 0;
}
