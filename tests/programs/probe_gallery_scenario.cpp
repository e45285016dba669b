// brasswick_dungeonprobe -watch NAME: on the floor the shipped templates make, the first room
// whose template the level build picks is the one named NAME is watched. Every handler the
// template object pass calls for that room is watched, and once the build is done the last pass
// over the room is printed, one block per handler call:
//   "gallery object N gid=G name=NAME handler=H at=X,Y size=W,H floor=F" (the object's place in
//   the room, in pixels from the room's top left corner), then what the call left behind:
//   "gallery   instance OBJECT layer=L at=X,Y" for each instance it made,
//   "gallery   blocker OBJECT layer=L at=X,Y cells=W,H" for each wall it made,
//   "gallery   tiles LAYER cells=N box=X0,Y0,X1,Y1 digest=D" for each tile layer it changed
//   (the box in pixels from the room's corner, the digest over the changed cells and their tiles).
// The hero is then put in the watched room beside a tile the pass stamped on the upper walls, and
// with the frame the probe saves comes "gallery sample at=X,Y view=VX,VY tile T": the cell in the
// room and in the view (game pixels), and its tile.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/base/instance.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/room/layer_room_data.h"
#include "runner/value/heap/compiled_code.h"

namespace bw::game::dungeon_probe {
void PutHeroInRoom(RoutineFrame& f, int roomIndex, const Value& hx, const Value& hy, const Value& fx, const Value& fy);
}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_gallery {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(TMID);
BW_VAR(name);
BW_VAR(Gid);
BW_VAR(PosX);
BW_VAR(PosY);
BW_VAR(ObjW);
BW_VAR(ObjH);
BW_VAR(ObjName);
BW_VAR(FloorStr);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_FUNCTION(object_get_name);
BW_FUNCTION(layer_get_name);
BW_FUNCTION(tilemap_get_at_pixel);
BW_VAR(X);
BW_VAR(Y);

namespace {

constexpr int kRoomPixels = 512;
constexpr int kWallsUpper = 12;  // the upper walls' place in TMID
constexpr int32_t kCamera = 43;

// The tile layers in TMID's order, bottom to top; empty names are places never written.
const char* const kLayerNames[] = {"Tiles_Lava",  "Tiles_Pit",       "Tiles_Floor_Lower",      "",
                                   "Tiles_Water_Lower", "Tiles_Walls_Lower", "Tiles_Decor_Lower", "Tiles_Floor_Upper",
                                   "",            "Tiles_Water_Upper", "Tiles_StairMonuments", "Tiles_StairMonumentsDecor",
                                   "Tiles_Walls_Upper", "Tiles_Decor_Upper", "Tiles_Higher", "Tiles_Highest",
                                   "Tiles_Ceiling"};
constexpr int kLayers = int(sizeof kLayerNames / sizeof kLayerNames[0]);

std::string g_template;  // the template watched, "" for none
int g_room = -1;  // the first room the level build gave it
int g_depth = 0;  // handler calls under way (a handler may call another)
std::vector<std::string> g_lines;  // the room's last pass
std::set<int> g_blockers;  // the walls made during the watched call
// The upper wall cells the pass stamped where the camera can centre on them, in pixels from the
// room's corner (the middle of the cell).
std::vector<std::pair<int, int>> g_samples;
std::pair<int, int> g_sampleAt{-1, -1};  // the one the hero is put beside, in room pixels
int64_t g_sampleTile = 0;
int g_objects = 0;

void Say(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  char text[32];
  std::snprintf(text, sizeof text, "%g", d);
  return text;
}
std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : Num(v); }

struct RoomCorner {
  int x = 0, y = 0;
};
RoomCorner Corner(RoutineFrame& f) {
  const Value room = f.Member(f.Global(Level), Rooms)[g_room];
  return {f.Member(room, x).Int(), f.Member(room, y).Int()};
}

TilemapElement* Tilemap(const Value& id) {
  LayerElement* e = RoomLayers_FindElement(g_currentRoom, id.Int(), nullptr);
  if (e == nullptr || e->kind != kElementTilemap) return nullptr;
  auto* map = static_cast<TilemapElement*>(e);
  Room_TilemapEnsureOwnCells(map);
  return map->cells != nullptr ? map : nullptr;
}

// The cells of every tile layer over the room, layer by layer.
std::vector<std::vector<uint32_t>> RoomTiles(RoutineFrame& f, const RoomCorner& c) {
  std::vector<std::vector<uint32_t>> tiles(kLayers);
  const Value tmid = f.Global(TMID);
  for (int l = 0; l < kLayers; ++l) {
    if (kLayerNames[l][0] == 0) continue;
    TilemapElement* map = Tilemap(tmid[l]);
    if (map == nullptr) continue;
    std::vector<uint32_t>& cells = tiles[l];
    cells.assign(size_t(kRoomPixels / 8) * (kRoomPixels / 8), 0);
    for (int cy = 0; cy < kRoomPixels / 8; ++cy)
      for (int cx = 0; cx < kRoomPixels / 8; ++cx) {
        const int mx = (c.x - int(map->x)) / 8 + cx, my = (c.y - int(map->y)) / 8 + cy;
        if (mx >= 0 && my >= 0 && mx < map->width && my < map->height)
          cells[size_t(cy) * (kRoomPixels / 8) + cx] = map->cells[my * map->width + mx];
      }
  }
  return tiles;
}

std::vector<CInstance*> Instances() {
  std::vector<CInstance*> all;
  for (CInstance* list : {g_currentRoom->firstActive, g_currentRoom->firstDeactivated})
    for (CInstance* i = list; i != nullptr; i = i->roomNext)
      if (!i->HasFlag(INSTANCE_DESTROYED)) all.push_back(i);
  std::sort(all.begin(), all.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
  return all;
}

// What one handler call left behind, as the dump's lines.
void Record(RoutineFrame& f, const char* handler, const Value& pass, int lastId,
            const std::vector<std::vector<uint32_t>>& before) {
  const RoomCorner c = Corner(f);
  g_lines.push_back("gallery object " + std::to_string(g_objects++) + " gid=" + Num(f.Member(pass, Gid)) +
                    " name=" + Text(f.Member(pass, ObjName)) + " handler=" + handler + " at=" +
                    Num(f.Member(pass, PosX) - c.x) + "," + Num(f.Member(pass, PosY) - c.y) + " size=" +
                    Num(f.Member(pass, ObjW)) + "," + Num(f.Member(pass, ObjH)) + " floor=" +
                    Text(f.Member(pass, FloorStr)));
  for (CInstance* i : Instances()) {
    if (i->id <= lastId) continue;
    RoutineFrame d(i, i, "probe");
    std::string line = std::string(g_blockers.count(i->id) ? "gallery   blocker " : "gallery   instance ") +
                       Text(f.Call(object_get_name, i->objectIndex)) + " layer=" +
                       Text(f.Call(layer_get_name, d.Self(layer))) + " at=" + Num(d.Self(x) - c.x) + "," +
                       Num(d.Self(y) - c.y);
    if (g_blockers.count(i->id)) line += " cells=" + Num(d.Self(image_xscale)) + "," + Num(d.Self(image_yscale));
    g_lines.push_back(line);
  }
  const auto after = RoomTiles(f, c);
  constexpr int kCells = kRoomPixels / 8;
  for (int l = 0; l < kLayers; ++l) {
    if (after[l].empty() || before[l].empty()) continue;
    int count = 0, x0 = kCells, y0 = kCells, x1 = -1, y1 = -1;
    uint64_t digest = 1469598103934665603ull;
    for (int cy = 0; cy < kCells; ++cy)
      for (int cx = 0; cx < kCells; ++cx) {
        const uint32_t was = before[l][size_t(cy) * kCells + cx], now = after[l][size_t(cy) * kCells + cx];
        if (was == now) continue;
        ++count;
        x0 = std::min(x0, cx), y0 = std::min(y0, cy), x1 = std::max(x1, cx), y1 = std::max(y1, cy);
        digest = (digest ^ (uint64_t(now) * 31 + uint64_t(cx) * 7919 + uint64_t(cy))) * 1099511628211ull;
        const int px = cx * 8 + 4, py = cy * 8 + 4;
        if (l == kWallsUpper && now != 0 && px >= 128 && px <= kRoomPixels - 128 && py >= 120 &&
            py <= kRoomPixels - 112)
          g_samples.emplace_back(px, py);
      }
    if (count == 0) continue;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    g_lines.push_back(std::string("gallery   tiles ") + kLayerNames[l] + " cells=" + std::to_string(count) +
                      " box=" + std::to_string(x0 * 8) + "," + std::to_string(y0 * 8) + "," +
                      std::to_string(x1 * 8 + 7) + "," + std::to_string(y1 * 8 + 7) + " digest=" + hex);
  }
}

// ---- the wrapped routines ----

constexpr int kMaxHandlers = 40;
struct Watched {
  const char* handler = nullptr;
  CompiledRoutine routine = nullptr;
};
Watched g_handlers[kMaxHandlers];
std::vector<std::string> g_unwatched;
CompiledRoutine g_pick = nullptr, g_pass = nullptr, g_wall = nullptr;

template <int N>
RValue& WatchedHandler(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  const bool watch = g_depth == 0 && argc >= 2 && Value(*args[0]).Int() == g_room;
  if (!watch) {
    ++g_depth;
    g_handlers[N].routine(self, other, result, argc, args);
    --g_depth;
    return result;
  }
  RoutineFrame f(self, other, "probe");
  const Value pass = Value(*args[1]);
  int lastId = 0;
  for (CInstance* i : Instances()) lastId = std::max(lastId, i->id);
  const auto before = RoomTiles(f, Corner(f));
  g_blockers.clear();
  ++g_depth;
  g_handlers[N].routine(self, other, result, argc, args);
  --g_depth;
  Record(f, g_handlers[N].handler, pass, lastId, before);
  return result;
}

template <int... N>
constexpr CompiledRoutine HandlerTrampoline(int n, std::integer_sequence<int, N...>) {
  constexpr CompiledRoutine all[] = {&WatchedHandler<N>...};
  return all[n];
}

// The room watched is the first whose template, picked by the level build, is the one named.
RValue& WatchedPick(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  g_pick(self, other, result, argc, args);
  const Value picked(result);
  if (argc > 0 && g_room < 0 && picked.Kind() == KIND_OBJECT) {
    RoutineFrame f(self, other, "probe");
    if (Text(f.Member(picked, name)) == g_template) g_room = Value(*args[0]).Int();
  }
  return result;
}

// Each pass over the watched room starts its dump afresh: a room built again keeps only its last.
RValue& WatchedPass(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  if (argc > 0 && Value(*args[0]).Int() == g_room) {
    g_lines.clear();
    g_objects = 0;
    g_samples.clear();
  }
  return g_pass(self, other, result, argc, args);
}

RValue& WatchedWall(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  g_wall(self, other, result, argc, args);
  const Value wall(result);
  if (!wall.IsUndefined()) g_blockers.insert(wall.Int());
  return result;
}

}  // namespace

void Wrap(std::vector<CompiledRoutineEntry>& table) {
  int n = 0;
  for (CompiledRoutineEntry& e : table) {
    constexpr const char* kHandler = "bws_Script_ForcedObj_";
    if (std::strncmp(e.name, kHandler, std::strlen(kHandler)) == 0) {
      // A handler left unwatched shows in the dump, which then no longer matches its review.
      if (n == kMaxHandlers) {
        g_unwatched.push_back(std::string("gallery unwatched ") + e.name);
        continue;
      }
      g_handlers[n] = {e.name + std::strlen("bws_Script_"), e.routine};
      e.routine = HandlerTrampoline(n++, std::make_integer_sequence<int, kMaxHandlers>{});
    } else if (std::strcmp(e.name, "bws_Script_RoomTemplates_Pick") == 0) {
      g_pick = e.routine;
      e.routine = &WatchedPick;
    } else if (std::strcmp(e.name, "bws_Script_Dungeon_Draw_SpecialObjs_Forced") == 0) {
      g_pass = e.routine;
      e.routine = &WatchedPass;
    } else if (std::strcmp(e.name, "bws_Script_WallObj_Create") == 0) {
      g_wall = e.routine;
      e.routine = &WatchedWall;
    }
  }
}

void Report() {
  Say("gallery template \"" + g_template + "\" room=" + std::to_string(g_room));
  for (const std::string& line : g_unwatched) Say(line);
  for (const std::string& line : g_lines) Say(line);
  Say("gallery end");
}

// The hero two cells left of and one below a sample cell with nothing above it on the higher
// tile layers, so that the cell lies in the opening iris beside him, not under his own picture.
void Place(RoutineFrame& f) {
  const Value tmid = f.Global(TMID);
  if (g_room >= 0) {
    const RoomCorner c = Corner(f);
    for (const auto& [px, py] : g_samples) {
      const int sx = c.x + px, sy = c.y + py;
      bool covered = false;
      for (int l = kWallsUpper + 1; l < kLayers && !covered; ++l)
        covered = Tilemap(tmid[l]) != nullptr && f.Call(tilemap_get_at_pixel, tmid[l], sx, sy).Int() > 0;
      if (covered) continue;
      const Value hx = sx - 16, hy = sy + 8;
      dungeon_probe::PutHeroInRoom(f, g_room, hx, hy, hx, hy);
      g_sampleAt = {sx, sy};
      g_sampleTile = f.Call(tilemap_get_at_pixel, tmid[kWallsUpper], sx, sy).Int();
      return;
    }
  }
  Say("gallery sample none");
}

// The sample cell in the saved frame: its tile and where it lies in the view, in game pixels.
void Saved(RoutineFrame& f) {
  if (g_sampleAt.first < 0) return;
  const Value vx = Value(g_sampleAt.first) - f.Member(kCamera, X), vy = Value(g_sampleAt.second) - f.Member(kCamera, Y);
  Say("gallery sample at=" + std::to_string(g_sampleAt.first - Corner(f).x) + "," +
      std::to_string(g_sampleAt.second - Corner(f).y) + " view=" + Num(vx) + "," + Num(vy) + " tile " +
      std::to_string(g_sampleTile));
}

}  // namespace bw::game::probe_gallery

namespace bw::game::dungeon_probe {

void GalleryProbe_Watch(const char* name) { probe_gallery::g_template = name; }
bool GalleryProbe_Asked() { return !probe_gallery::g_template.empty(); }
void GalleryProbe_Wrap(std::vector<CompiledRoutineEntry>& table) { probe_gallery::Wrap(table); }
void GalleryProbe_Report() { probe_gallery::Report(); }
void GalleryProbe_Place(RoutineFrame& f) { probe_gallery::Place(f); }
void GalleryProbe_Saved(RoutineFrame& f) { probe_gallery::Saved(f); }

}  // namespace bw::game::dungeon_probe
