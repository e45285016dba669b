// brasswick_dungeonprobe -species NAME [-count N] [-holding C] [-strike F ...] [-side S] [-sword L]
// [-until F] ...: a few enemies of one species in the entrance room of the floor built, beside the
// hero (-walk), for the species' end-to-end tests. The species is named by its object name and
// looked up in the data file, so every species runs here without a line of its own.
// - Each -species begins a segment of the run, and the options after it are that segment's. A
//   segment with -until F ends after its frame F; the next begins at the start of the following
//   frame, once what the one before made is gone (its instances, the shots, the drops), what the
//   first build started from is given back (dungeon_probe_main.cpp: the hero, the inventory with
//   the sword's level, the floor plan and template orders, the input library's player 0) and the
//   floor is built again with the same seed as the first (the hero's level start puts him at the
//   entrance again). Its frames count from 0 again, and with more than one segment each is framed
//   by "probe species segment K NAME begin" and, after its frame F, "... end".
// - At frame 40, once the hero's walk in has ended, N instances (default 1) of the object are
//   created in free floor a little away from him (no instance and no wall there, on his floor
//   level), each with what the level's enemy placement hands an enemy before its Create event:
//   `FloorLevel`, `RoomIndex`, `SectionID` and `ItemHolding` (item class C, default the coins, so
//   that its death shows a drop); a guru bar also gets what the floor's placement hands one, its
//   start `Angle` 0 and `GurusDestroyed` false. With -sword L the hero's sword is of level L from
//   then on. It prints "probe species placed K object= at=X,Y" per instance
//   or "probe species no object NAME" / "probe species no free floor for K".
// - The objects that the level's enemy placement does not make are made as their own creators
//   make them: the moving spike block with a track 48 by 16 pixels (its size given before its
//   Create event), the rolling spike as its spawner sets it off (the sprite of a bar that rolls
//   sideways, its speed, a height of 16 and its mask), the Wallmaster as the level start makes it
//   (on both floors, holding nothing, drifting first away from the hero's facing), and the Pikit's
//   tongue by a Pikit set standing and then to its attack in that spot: instance K is the tongue
//   it shoots, placed (and printed so) once it is out.
// - At each frame F given with -strike, the hero is put beside the nearest instance still there,
//   on the side where the floor is free, facing it: the recorded input then swings the sword. The
//   sides are tried below, above, right and left of it; -side S tries one first: 1 above, 2
//   below, 3 left, 4 right, 0 behind it (the side away from its `Dir`, then beside it, in front
//   of it last).
// - Every frame, one line per instance still there ("probe species K frame F state= x= y=
//   facing= energy= id=", none for what the object lacks), one line for the whole ("probe
//   species frame F alive= shots= drops= hero= herox= heroy= health=", shots counting
//   `oProjectile` and its children and the Vezud's bombs, drops the instances of the held item's
//   object), and once, when an instance is gone, "probe species K destroyed at frame F x= y=
//   drops=".

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/main/asset_ids.h"

namespace bw::game::probe_species {

constexpr int kPlaceFrame = 40;  // once the hero's walk in through the entrance has ended
constexpr int kCoins = 40;
constexpr int kProjectile = 260;
constexpr int kVezudBomb = 126;
constexpr int kPikit = 108, kTongue = 107, kMovingSpikeBlock = 105, kRollingSpike = 113;
constexpr int kStanding = 2, kAttacking = 7;
constexpr int sRollingSpike_Sideways = 260;
constexpr int kWallBlocker = 337;
constexpr int kAssetObject = 0;  // asset_get_type's answer for an object
constexpr int kAll = -3, kNoone = -4;
constexpr double kNearest = 40, kFarthest = 96, kPreferred = 56;  // from the hero, in pixels
constexpr double kApart = 24;  // between two of the instances placed
constexpr int kHalfBody = 8;  // half the square that must be free where an instance stands
constexpr int kStrikeGap = 20;  // between the hero and the instance he is put beside
constexpr int kSwordItem = 44;  // the sword's entry of the inventory's item data
constexpr int kBehind = 0;      // -side: the side away from the instance's facing

BW_VAR(Level);
BW_VAR(RoomIndex_Entrance);
BW_VAR(Rooms);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(Facing);
BW_VAR(HitBox);
BW_VAR(Index);
BW_VAR(Angle);
BW_VAR(GurusDestroyed);
BW_VAR(W);
BW_VAR(H);
BW_VAR(Speed);
BW_VAR(InitialVX);
BW_VAR(Dir_Init);
BW_VAR(TongueInst);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(asset_get_type);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_number);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(RollingSpikes_SetMaskSprite);
BW_FUNCTION(variable_instance_exists);

namespace {

// One species' part of the run. A run of several plays them one after another, each on the floor
// built again as the first was, its frames counted from its own start.
struct Segment {
  std::string name;
  int count = 1;
  int holding = kCoins;
  std::vector<int> strikes;
  int side = -1;   // -side, or none
  int sword = -1;  // -sword, or the save's own
  int until = -1;  // -until: its last frame, or the walk's end
};
std::vector<Segment> g_segments;
size_t g_current = 0;
int g_first = 0;  // the run's frame number of the current segment's frame 0
bool g_ended = false;  // the current segment has played its last frame and another follows

struct Placed {
  Value inst = kNoone;
  Value owner = kNoone;  // the Pikit whose tongue this instance is to be, until it is out
  bool gone = false;
  Value lastX, lastY;
  int struck = 0;  // the strikes the hero was put beside it for
};
std::vector<Placed> g_placed;

void Say(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}

// Nothing stands in the square around (px, py), and its floor is the hero's floor level.
bool FreeFloor(RoutineFrame& f, double px, double py, const Value& floor, bool anyInstance) {
  if (f.Call(GetFloorLevelID, px, py) != floor) return false;
  const Value what = anyInstance ? kAll : kWallBlocker;
  return f.Call(collision_rectangle, px - kHalfBody, py - kHalfBody, px + kHalfBody, py + kHalfBody, what, false, true) ==
         kNoone;
}

struct Spot {
  double x, y, rank;
};

// Free places in the room between kNearest and kFarthest from the hero, those nearest kPreferred
// first, each kApart from the ones before it. Where no place is free of every instance, places
// free of walls do.
std::vector<Spot> FreeSpots(RoutineFrame& f, const Value& room, double hx, double hy, const Value& floor) {
  const double rx = f.Member(room, x).Real(), ry = f.Member(room, y).Real();
  const double rw = f.Member(room, GridW).Real() * 256, rh = f.Member(room, GridH).Real() * 256;
  std::vector<Spot> spots;
  for (bool strict : {true, false}) {
    for (double py = ry + 40; py <= ry + rh - 40; py += 8)
      for (double px = rx + 40; px <= rx + rw - 40; px += 8) {
        const double d = std::hypot(px - hx, py - hy);
        if (d < kNearest || d > kFarthest || !FreeFloor(f, px, py, floor, strict)) continue;
        spots.push_back({px, py, std::abs(d - kPreferred)});
      }
    if (!spots.empty()) break;
  }
  std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.rank < b.rank; });
  std::vector<Spot> chosen;
  for (const Spot& s : spots) {
    bool apart = true;
    for (const Spot& c : chosen) apart = apart && std::hypot(s.x - c.x, s.y - c.y) >= kApart;
    if (apart) chosen.push_back(s);
  }
  return chosen;
}

std::string PlacedLine(RoutineFrame& f, size_t k, int object, const Value& px, const Value& py) {
  const Value hero = asset::oTavin;
  return "probe species placed " + std::to_string(k) + " object=" + std::to_string(object) + " at=" + Num(px) + "," +
         Num(py) + " hero=" + Num(f.Member(hero, x)) + "," + Num(f.Member(hero, y));
}

// One instance of the object at (px, py), made as its creator makes it: most as the level's enemy
// placement does, with what it hands an enemy before its Create event.
Value Make(RoutineFrame& f, int object, double px, double py, const Value& floor, const Value& room, int holding) {
  const Value init = RoutineFrame::NewStruct();
  f.Member(init, FloorLevel) = floor;
  f.Member(init, ItemHolding) = holding;
  f.Member(init, RoomIndex) = room;
  f.Member(init, SectionID) = 0;
  if (object == asset::oEnemy_Guru_Bar) {
    f.Member(init, Angle) = 0;
    f.Member(init, GurusDestroyed) = false;
  }
  const char* layer = floor == 1 ? "Objs_Upper" : "Objs_Lower";
  if (object == asset::oEnemy_Wallmaster) {
    f.Member(init, FloorLevel) = 2;
    f.Member(init, ItemHolding) = -1;
    f.Member(init, Dir_Init) = f.Member(asset::oTavin, Facing) == 1 ? 90 : 270;
    layer = "Objs_Upper";
  }
  if (object == kMovingSpikeBlock) {
    f.Member(init, W) = 48;
    f.Member(init, H) = 16;
  }
  const Value inst = f.Call(instance_create_layer, px, py, layer, object == kTongue ? kPikit : object, init);
  if (object == kRollingSpike) {
    f.Member(inst, sprite_index) = Value::Asset(ASSET_SPRITE, sRollingSpike_Sideways);
    f.Member(inst, vx) = f.Member(inst, Speed).Get();
    f.Member(inst, InitialVX) = f.Member(inst, vx).Get();
    f.Member(inst, H) = 16;
    f.Member(inst, Dir) = 1;
    for (With w(f, inst); w.Next();) f.Call(RollingSpikes_SetMaskSprite);
  }
  if (object == kTongue)
    for (With w(f, inst); w.Next();) {
      f.Call(Enemy_UpdateState, kStanding);  // as it stands when the hero comes near
      f.Call(Enemy_UpdateState, kAttacking);
    }
  return inst;
}

void Place(RoutineFrame& f, const Segment& s) {
  if (f.Call(asset_get_type, s.name.c_str()) != kAssetObject) {
    Say("probe species no object " + s.name);
    return;
  }
  const int object = f.Call(asset_get_index, s.name.c_str()).Int();
  if (s.sword >= 0) f.Member(f.Member(f.Global(Inventory), ItemData)[kSwordItem].Get(), Index) = s.sword;
  const Value entrance = f.Member(f.Global(Level), RoomIndex_Entrance);
  const Value room = f.Member(f.Global(Level), Rooms)[entrance.Int()];
  for (With w(f, asset::oTavin); w.Next();) {
    const Value floor = f.Self(FloorLevel).Get();
    const std::vector<Spot> spots = FreeSpots(f, room, f.Self(x).Real(), f.Self(y).Real(), floor);
    for (int k = 0; k < s.count; ++k) {
      if (size_t(k) >= spots.size()) {
        Say("probe species no free floor for " + std::to_string(k));
        break;
      }
      Placed p;
      p.inst = Make(f, object, spots[k].x, spots[k].y, floor, entrance, s.holding);
      if (object == kTongue) {
        p.owner = p.inst;
        p.inst = kNoone;
      } else {
        Say(PlacedLine(f, k, object, spots[k].x, spots[k].y));
      }
      g_placed.push_back(p);
    }
  }
}

// The hero beside the nearest of the instances still there that were struck least, facing it:
// below, above, left or right of it, the first of those whose floor is free. Each instance is
// struck in turn so: one that runs from the blow and stays the nearest does not take every strike.
void Strike(RoutineFrame& f, int side) {
  for (With w(f, asset::oTavin); w.Next();) {
    const double hx = f.Self(x).Real(), hy = f.Self(y).Real();
    Placed* nearest = nullptr;
    double best = 0;
    for (Placed& p : g_placed) {
      if (p.gone || !f.Call(instance_exists, p.inst).Truthy()) continue;
      const double d = std::hypot(f.Member(p.inst, x).Real() - hx, f.Member(p.inst, y).Real() - hy);
      if (nearest == nullptr || p.struck < nearest->struck || (p.struck == nearest->struck && d < best))
        nearest = &p, best = d;
    }
    if (nearest == nullptr) return;
    const double ex = f.Member(nearest->inst, x).Real(), ey = f.Member(nearest->inst, y).Real();
    struct Side {
      double dx, dy;
      int facing, at;  // the hero's facing; where he stands, as a direction from the instance
    };
    std::vector<Side> sides = {{0, kStrikeGap, 1, 2}, {0, -kStrikeGap, 2, 1}, {kStrikeGap, 0, 3, 4},
                               {-kStrikeGap, 0, 4, 3}};
    if (side == kBehind) {
      // Behind it first, the hero facing as it does; then beside it; in front of it last.
      const int ahead = f.Member(nearest->inst, Dir).Int();
      std::stable_partition(sides.begin(), sides.end(), [&](const Side& s) { return s.facing == ahead; });
      std::stable_partition(sides.begin() + 1, sides.end(), [&](const Side& s) { return s.at != ahead; });
    } else if (side > 0) {
      std::stable_partition(sides.begin(), sides.end(), [&](const Side& s) { return s.at == side; });
    }
    const Value floor = f.Self(FloorLevel).Get();
    for (const Side& s : sides) {
      if (!FreeFloor(f, ex + s.dx, ey + s.dy, floor, false)) continue;
      f.Self(x) = ex + s.dx;
      f.Self(y) = ey + s.dy;
      f.Self(Facing) = s.facing;
      const Value hitBox = f.Self(HitBox);
      f.Member(hitBox, x) = f.Self(x).Get();
      f.Member(hitBox, y) = f.Self(y).Get();
      ++nearest->struck;
      Say("probe species strike at " + Num(f.Self(x)) + "," + Num(f.Self(y)) + " facing=" + std::to_string(s.facing));
      return;
    }
  }
}

}  // namespace

void Trace(RoutineFrame& f, const Segment& s, int frame) {
  if (frame == kPlaceFrame) Place(f, s);
  if (std::find(s.strikes.begin(), s.strikes.end(), frame) != s.strikes.end()) Strike(f, s.side);
  if (frame < kPlaceFrame) return;
  const Value dropObject = f.Call(ObjIndexFromItemClass, s.holding);
  const Value drops = dropObject.IsUndefined() || dropObject == -1 ? Value(0) : f.Call(instance_number, dropObject);
  int alive = 0;
  for (size_t k = 0; k < g_placed.size(); ++k) {
    Placed& p = g_placed[k];
    if (p.gone) continue;
    if (p.inst == kNoone) {
      // The tongue, once its Pikit has shot it.
      if (!f.Call(instance_exists, p.owner).Truthy()) continue;
      const Value tongue = f.Member(p.owner, TongueInst);
      if (!f.Call(instance_exists, tongue).Truthy()) continue;
      p.inst = tongue;
      Say(PlacedLine(f, k, kTongue, f.Member(tongue, x), f.Member(tongue, y)));
    }
    if (!f.Call(instance_exists, p.inst).Truthy()) {
      p.gone = true;
      Say("probe species " + std::to_string(k) + " destroyed at frame " + std::to_string(frame) + " x=" +
          Num(p.lastX) + " y=" + Num(p.lastY) + " drops=" + Num(drops));
      continue;
    }
    ++alive;
    p.lastX = f.Member(p.inst, x).Get();
    p.lastY = f.Member(p.inst, y).Get();
    // An object that runs none of the enemy parent's events (the guru bar) has no facing or energy.
    auto Read = [&](const char* name, auto& var) {
      if (!f.Call(variable_instance_exists, p.inst, name).Truthy()) return std::string("none");
      return Num(f.Member(p.inst, var));
    };
    Say("probe species " + std::to_string(k) + " frame " + std::to_string(frame) + " state=" +
        Read("State", State) + " x=" + Num(p.lastX) + " y=" + Num(p.lastY) + " facing=" +
        Read("Dir", Dir) + " energy=" + Read("Energy", Energy) +
        " id=" + Num(p.inst));
  }
  std::string line = "probe species frame " + std::to_string(frame) + " alive=" + std::to_string(alive) +
                     " shots=" + Num(f.Call(instance_number, kProjectile) + f.Call(instance_number, kVezudBomb)) +
                     " drops=" + Num(drops);
  // The hero's health is kept full while the enemies are out: a row is about its species, and
  // the other enemies of the floor's entrance room may wound him too before the sword is done.
  const Value items = f.Member(f.Global(Inventory), ItemData).Get();
  if (!g_placed.empty()) f.Member(items[17], Amount) = f.Member(items[18], Amount).Get();
  const Value health = f.Member(items[17], Amount);
  for (With w(f, asset::oTavin); w.Next();)
    line += " hero=" + Num(f.Self(State)) + " herox=" + Num(f.Self(x)) + " heroy=" + Num(f.Self(y)) +
            " health=" + Num(health);
  Say(line);
}

std::string SegmentLine(size_t k, const char* what) {
  return "probe species segment " + std::to_string(k) + " " + g_segments[k].name + " " + what;
}

void Frame(RoutineFrame& f, int runFrame) {
  const Segment& s = g_segments[g_current];
  const int frame = runFrame - g_first;
  Trace(f, s, frame);
  if (g_segments.size() > 1 && frame == s.until) {
    Say(SegmentLine(g_current, "end"));
    g_ended = g_current + 1 < g_segments.size();
  }
}

// What the segment made goes before the floor is built again: its instances (and the Pikits whose
// tongues they were to be), the shots and bombs in flight, the drops on the floor.
void Clear(RoutineFrame& f) {
  const Segment& s = g_segments[g_current];
  for (const Placed& p : g_placed)
    for (const Value& inst : {p.inst, p.owner})
      if (inst != kNoone && f.Call(instance_exists, inst).Truthy()) f.Call(instance_destroy, inst);
  g_placed.clear();
  f.Call(instance_destroy, kProjectile);
  f.Call(instance_destroy, kVezudBomb);
  const Value dropObject = f.Call(ObjIndexFromItemClass, s.holding);
  if (!dropObject.IsUndefined() && dropObject != -1) f.Call(instance_destroy, dropObject);
}

}  // namespace bw::game::probe_species

namespace bw::game::dungeon_probe {

namespace ps = probe_species;

// Each -species begins a segment; the options after it are that segment's.
void SpeciesProbe_Ask(const char* name) {
  // Options given before the first -species are its own.
  if (ps::g_segments.empty() || !ps::g_segments.back().name.empty()) ps::g_segments.emplace_back();
  ps::g_segments.back().name = name;
}
bool SpeciesProbe_Asked() { return !ps::g_segments.empty() && !ps::g_segments.front().name.empty(); }
bool SpeciesProbe_Grouped() { return ps::g_segments.size() > 1; }
ps::Segment& SpeciesProbe_Latest() {
  if (ps::g_segments.empty()) ps::g_segments.emplace_back();
  return ps::g_segments.back();
}
void SpeciesProbe_Count(int n) { SpeciesProbe_Latest().count = n; }
void SpeciesProbe_Holding(int itemClass) { SpeciesProbe_Latest().holding = itemClass; }
void SpeciesProbe_Strike(int frame) { SpeciesProbe_Latest().strikes.push_back(frame); }
void SpeciesProbe_Side(int side) { SpeciesProbe_Latest().side = side; }
void SpeciesProbe_Sword(int level) { SpeciesProbe_Latest().sword = level; }
void SpeciesProbe_Until(int frame) { SpeciesProbe_Latest().until = frame; }
void SpeciesProbe_Frame(RoutineFrame& f, int frame) { ps::Frame(f, frame); }
bool SpeciesProbe_SegmentEnded() { return ps::g_ended; }
void SpeciesProbe_ClearSegment(RoutineFrame& f) { ps::Clear(f); }
void SpeciesProbe_BeginSegment(int runFrame) {
  if (ps::g_ended) ++ps::g_current;
  ps::g_ended = false;
  ps::g_first = runFrame;
  ps::Say(ps::SegmentLine(ps::g_current, "begin"));
}

}  // namespace bw::game::dungeon_probe
