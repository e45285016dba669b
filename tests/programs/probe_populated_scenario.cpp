// brasswick_dungeonprobe -populated: floors 1 to 12 built one after another for the seed of the
// command line, and what their rooms were filled with, for the end-to-end test of populated
// floors. Floor 0, which the dungeon room's creation code builds, is reported first.
// Each call of the special-object pass for a room prints, tagged with the floor and the room:
//   "probe populated pass level= room= ok= required= has= by= bossadjacent=" (the room's required
//   special object, whether it is there after the call and what holds it, and whether the room
//   is the one before a boss floor's boss room, which the pass leaves to its switch blocks), then every instance the call
//   made and kept: "probe populated object level= room= name= box=x1,y1,x2,y2".
// Each enemy group prints "probe populated enemy level= room= name=" for every enemy it made, then
// "probe populated enemies level= room= budget= spent= kinds= trap=": the most pack points the
// room's size, class and floor allow, the points its enemies cost, and how many kinds it drew (a
// wall-bound enemy, which costs nothing, not counted).
// Once a floor is built, per room: "probe populated space level= room= box= type= asked= section="
// for every used-space rectangle in the order recorded (asked: the kind its space test asked for
// before it was recorded, -1 for none) and "probe populated door level= room= box= wall=" for every
// door instance (wall: the side it stands in); per floor: "probe populated shops level= count= max= instances=" and, for floor 0,
// "probe populated castle level=0 template= doors=" (the castle doors the templates place by hand
// and the castle door instances there are). From floor 2 on, every instance that the build of the
// floor before made and that is still there once this floor is built:
// "probe populated leftover level= name= room=" (its object and the RoomIndex it had, or
// "none"). The last line is "probe populated end".

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/base/instance.h"

namespace bw::game::dungeon_probe {
void Build(RoutineFrame& f, int seed);
void SetProbeLevel(int level);
}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_populated {

constexpr int kAll = -3;
constexpr int oDoor = 65;
constexpr int oShop = 278;
constexpr int oCastleWallDoor = 48, kCastleDoorGid = 236;
constexpr int kLastFloor = 12;

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomCount);
BW_VAR(IsBossLevel);
BW_VAR(RoomIndex_BossAdjacent);
BW_VAR(RoomIndex);
BW_VAR(SpecialObject);
BW_VAR(UsedSpace);
BW_VAR(x1);
BW_VAR(y1);
BW_VAR(x2);
BW_VAR(y2);
BW_VAR(SpaceType);
BW_VAR(IsInSection);
BW_VAR(ProbeAsked);
BW_VAR(ShopCount);
BW_VAR(MaxShops);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(TemplateClass);
BW_VAR(Template);
BW_VAR(Doors);
BW_VAR(Status);
BW_VAR(Location);
BW_VAR(EnemyData);
BW_VAR(PackPoints);
BW_VAR(ChallengeOptions);
BW_VAR(gid);
BW_VAR(SpawnedPots);
BW_VAR(SpawnedTreasure);
BW_VAR(SpawnedEnemies);
BW_VAR(EnemyHasSpecialItem);
BW_VAR(SpawnedMonument);
BW_VAR(SpawnedAltar);
BW_VAR(SpawnedCrystal);
BW_VAR(SpawnedWarp);
BW_VAR(Switch_Spawned);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);
BW_VAR(width);
BW_VAR(height);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_global_exists);
BW_FUNCTION(is_struct);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(object_get_name);
BW_FUNCTION(instance_activate_all);
BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(object_is_ancestor);

bool g_on = false;
CompiledRoutine g_pass = nullptr;
CompiledRoutine g_enemies = nullptr;
CompiledRoutine g_conflict = nullptr;
CompiledRoutine g_addSpace = nullptr;
// The last space test asked: its room, rectangle and kind.
struct Asked {
  double room = -1, x1 = 0, y1 = 0, x2 = 0, y2 = 0, kind = -1;
} g_asked;

void Print(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == std::floor(d)) return std::to_string(int64_t(d));
  return std::to_string(d);
}
std::string Box(const Value& a, const Value& b, const Value& c, const Value& d) {
  return Num(a) + "," + Num(b) + "," + Num(c) + "," + Num(d);
}

struct Made {
  double id;
  int object;
};

// Every instance in the room now, by id.
std::set<double> Existing(RoutineFrame& f) {
  std::set<double> ids;
  for (With w(f, Value(kAll)); w.Next();) ids.insert(f.Self(id).Get().Real());
  return ids;
}

// The instances made since `before`, inside the room's rectangle.
std::vector<Made> MadeSince(RoutineFrame& f, const std::set<double>& before, const Value& room) {
  const double rx = f.Member(room, x).Get().Real(), ry = f.Member(room, y).Get().Real();
  const double rw = f.Member(room, width).Get().Real(), rh = f.Member(room, height).Get().Real();
  std::vector<Made> made;
  for (With w(f, Value(kAll)); w.Next();) {
    const double i = f.Self(id).Get().Real();
    if (before.count(i) != 0) continue;
    const double ix = f.Self(x).Get().Real(), iy = f.Self(y).Get().Real();
    if (ix < rx || iy < ry || ix >= rx + rw || iy >= ry + rh) continue;
    made.push_back({i, f.Self(object_index).Get().Int()});
  }
  return made;
}

std::string Where(RoutineFrame& f, const Value& roomIndex) {
  return "level=" + Num(f.Member(f.Global(Level), Index)) + " room=" + Num(roomIndex);
}

// What holds the room's required special object after the pass, or "none".
std::string HeldBy(RoutineFrame& f, int code) {
  auto flag = [&](VariableName& g) { return f.Global(g).Get().Truthy(); };
  if (code == 1 || code == 9) {
    if (flag(SpawnedTreasure)) return "treasure";
    if (flag(SpawnedPots)) return "pots";
    if (flag(SpawnedAltar)) return "altar";
    if (flag(SpawnedEnemies) && flag(EnemyHasSpecialItem)) return "enemies";
    if (flag(SpawnedMonument)) return "monument";
  } else if (code == 2) {
    if (flag(SpawnedCrystal)) return "crystal";
    if (flag(SpawnedMonument)) return "monument";
  } else if (code == 4) {
    // The pass sets no start value for the warp flag: a room whose monument came first has none.
    if (f.Call(variable_global_exists, "SpawnedWarp").Truthy() && flag(SpawnedWarp)) return "warp";
    if (flag(SpawnedMonument)) return "monument";
  } else if (code == 3) {
    if (f.Global(Switch_Spawned).Get() == 1) return "switch";
  }
  return "none";
}

RValue& PassProbe(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  if (argc < 1) return g_pass(self, other, result, argc, args);
  RoutineFrame f(self, other, "probe");
  const Value roomIndex(*args[0]);
  const Value room = f.Member(f.Global(Level), Rooms)[roomIndex.Int()];
  const std::set<double> before = Existing(f);
  g_pass(self, other, result, argc, args);
  const bool ok = Value(result).Truthy();
  const int code = f.Member(room, SpecialObject).Get().Int();
  const bool asks = code == 1 || code == 2 || code == 3 || code == 4 || code == 9;
  const std::string by = asks ? HeldBy(f, code) : "none";
  const Value level = f.Global(Level);
  const bool bossAdjacent = f.Member(level, IsBossLevel).Get().Truthy() && roomIndex == f.Member(level, RoomIndex_BossAdjacent).Get();
  Print("probe populated pass " + Where(f, roomIndex) + " ok=" + std::to_string(ok) + " required=" +
        std::to_string(code) + " has=" + std::to_string(asks && by != "none") + " by=" + by +
        " bossadjacent=" + std::to_string(bossAdjacent));
  for (const Made& m : MadeSince(f, before, room)) {
    for (With w(f, Value(m.id)); w.Next();)
      Print("probe populated object " + Where(f, roomIndex) + " name=" + f.Call(object_get_name, m.object).Text() +
            " box=" + Box(f.Self(bbox_left), f.Self(bbox_top), f.Self(bbox_right), f.Self(bbox_bottom)));
  }
  return result;
}

// The most pack points a room's group may spend: what the room's area, class and floor give at
// the top of the budget's range, capped, and a fifth more in a trap room that shuts its doors.
double BudgetCap(RoutineFrame& f, const Value& room) {
  const double area = f.Member(room, GridW).Get().Real() * f.Member(room, GridH).Get().Real();
  const double floorIndex = f.Member(f.Global(Level), Index).Get().Real();
  const Value cls = f.Member(room, TemplateClass);
  const double classFactor = cls == 1 ? 0.7 : cls == 2 ? 0.5 : 1;
  const double challenge = f.Global(ChallengeOptions)[7].Get().Real() + 1;
  const double high = std::floor((8 + floorIndex) * area) * classFactor * challenge;
  double cap = std::ceil(std::min(std::trunc(high), 30 * challenge));
  if (f.Member(room, SpecialObject).Get() == 10) cap = std::ceil(cap * 1.2);
  return cap;
}

RValue& EnemiesProbe(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  if (argc < 1) return g_enemies(self, other, result, argc, args);
  RoutineFrame f(self, other, "probe");
  const Value roomIndex(*args[0]);
  const Value room = f.Member(f.Global(Level), Rooms)[roomIndex.Int()];
  const std::set<double> before = Existing(f);
  g_enemies(self, other, result, argc, args);
  const Value data = f.Global(EnemyData);
  const int kinds = f.Call(array_length, data).Int();
  const int floorIndex = f.Member(f.Global(Level), Index).Get().Int();
  double spent = 0;
  std::set<int> drawn;
  bool trap = false;
  for (const Made& m : MadeSince(f, before, room)) {
    if (m.object == asset::oEnemyTrap) trap = true;  // it shuts the room's doors
    if (f.Call(object_is_ancestor, m.object, asset::oEnemy).Truthy())
      Print("probe populated enemy " + Where(f, roomIndex) + " name=" + f.Call(object_get_name, m.object).Text());
    if (m.object < 0 || m.object >= kinds || !f.Call(is_struct, data[m.object]).Truthy()) continue;
    if (m.object == 72 || m.object == 76 || m.object == 103) continue;  // wall-bound, free
    double points = f.Member(data[m.object], PackPoints).Get().Real();
    // The floors on which a kind costs other than its table entry.
    if (m.object == 112 && floorIndex == 5) points = 1;
    if (m.object == 74 && floorIndex == 5) points = 2;
    if (m.object == 70 && floorIndex == 12) points = 1.75;
    spent += points;
    drawn.insert(m.object);
  }
  Print("probe populated enemies " + Where(f, roomIndex) + " budget=" + Num(BudgetCap(f, room)) + " spent=" +
        Num(spent) + " kinds=" + std::to_string(drawn.size()) + " trap=" + std::to_string(trap) +
        " spawned=" + std::to_string(Value(result).Truthy()));
  return result;
}

// The space test: what it was asked, kept for the rectangle recorded next.
RValue& ConflictProbe(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  if (argc >= 6) {
    g_asked = {Value(*args[0]).Real(), Value(*args[1]).Real(), Value(*args[2]).Real(),
               Value(*args[3]).Real(), Value(*args[4]).Real(), Value(*args[5]).Real()};
  }
  return g_conflict(self, other, result, argc, args);
}

// A recorded rectangle notes the kind its space test asked for, when that test was asked for this
// very rectangle just before; -1 when it was recorded without one.
RValue& AddSpaceProbe(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  g_addSpace(self, other, result, argc, args);
  if (argc < 5) return result;
  RoutineFrame f(self, other, "probe");
  const Value a[5] = {Value(*args[0]), Value(*args[1]), Value(*args[2]), Value(*args[3]), Value(*args[4])};
  const bool same = g_asked.room == a[0].Real() && g_asked.x1 == a[1].Real() && g_asked.y1 == a[2].Real() &&
                    g_asked.x2 == a[3].Real() && g_asked.y2 == a[4].Real();
  const Value space = f.Member(f.Member(f.Global(Level), Rooms)[a[0].Int()], UsedSpace);
  const int n = f.Call(array_length, space).Int();
  if (n > 0) f.Member(space[n - 1], ProbeAsked) = same ? g_asked.kind : -1.0;
  return result;
}

// The floor as built: used space and doors per room, its shops, and floor 0's castle doors.
void Report(RoutineFrame& f) {
  f.Call(instance_activate_all);
  const Value level = f.Global(Level);
  const int rooms = f.Member(level, RoomCount).Int();
  for (int r = 0; r < rooms; ++r) {
    const Value room = f.Member(level, Rooms)[r];
    const Value space = f.Member(room, UsedSpace);
    for (int k = 0; k < f.Call(array_length, space).Int(); ++k) {
      const Value e = space[k];
      Print("probe populated space " + Where(f, r) + " box=" +
            Box(f.Member(e, x1), f.Member(e, y1), f.Member(e, x2), f.Member(e, y2)) + " type=" +
            Num(f.Member(e, SpaceType)) + " asked=" + Num(f.Member(e, ProbeAsked)) + " section=" +
            Num(f.Member(e, IsInSection)));
    }
  }
  for (With w(f, Value(oDoor)); w.Next();)
    Print("probe populated door " + Where(f, f.Self(RoomIndex)) + " box=" +
          Box(f.Self(bbox_left), f.Self(bbox_top), f.Self(bbox_right), f.Self(bbox_bottom)) +
          " wall=" + f.Self(Location).Get().Text());
  int shops = 0;
  for (With w(f, Value(oShop)); w.Next();) ++shops;
  Print("probe populated shops level=" + Num(f.Member(level, Index)) + " count=" + Num(f.Member(level, ShopCount)) +
        " max=" + Num(f.Member(level, MaxShops)) + " instances=" + std::to_string(shops));
  if (f.Member(level, Index) != 0) return;
  int placed = 0, doors = 0;
  for (int r = 0; r < rooms; ++r) {
    const Value tmpl = f.Member(f.Member(level, Rooms)[r], Template);
    if (!f.Call(is_struct, tmpl).Truthy()) continue;
    const Value objs = f.Call(variable_struct_get, tmpl, "Objs");
    if (objs.IsUndefined()) continue;
    for (int k = 0; k < f.Call(array_length, objs).Int(); ++k)
      if (f.Call(variable_struct_get, objs[k], "gid") == kCastleDoorGid) ++placed;
  }
  for (With w(f, Value(oCastleWallDoor)); w.Next();) ++doors;
  Print("probe populated castle level=0 template=" + std::to_string(placed) + " doors=" + std::to_string(doors));
}

// After a floor's build (every instance woken): prints what the build of the floor before made
// and is still there, and keeps what this build made in *madeBefore for the next floor.
void Leftovers(RoutineFrame& f, int floor, const std::set<double>& before, std::set<double>* madeBefore) {
  std::set<double> made;
  for (With w(f, Value(kAll)); w.Next();) {
    const double i = f.Self(id).Get().Real();
    if (before.count(i) == 0) made.insert(i);
    if (madeBefore->count(i) == 0) continue;
    const std::string room =
        f.Call(variable_instance_exists, i, "RoomIndex").Truthy() ? Num(f.Self(RoomIndex).Get()) : "none";
    Print("probe populated leftover level=" + std::to_string(floor) +
          " name=" + f.Call(object_get_name, f.Self(object_index)).Text() + " room=" + room);
  }
  *madeBefore = made;
}

}  // namespace bw::game::probe_populated

namespace bw::game::dungeon_probe {

void PopulatedProbe_Enable() { probe_populated::g_on = true; }
bool PopulatedProbe_Enabled() { return probe_populated::g_on; }

// Wraps the special-object pass and the enemy groups in the probe's routine table.
void PopulatedProbe_Wrap(std::vector<CompiledRoutineEntry>& table) {
  for (CompiledRoutineEntry& e : table) {
    if (std::strcmp(e.name, "bws_Script_Dungeon_Draw_SpecialObjs") == 0) {
      probe_populated::g_pass = e.routine;
      e.routine = &probe_populated::PassProbe;
    } else if (std::strcmp(e.name, "bws_Script_SpawnEnemies") == 0) {
      probe_populated::g_enemies = e.routine;
      e.routine = &probe_populated::EnemiesProbe;
    } else if (std::strcmp(e.name, "bws_Script_UsedSpaceConflict") == 0) {
      probe_populated::g_conflict = e.routine;
      e.routine = &probe_populated::ConflictProbe;
    } else if (std::strcmp(e.name, "bws_Script_AddUsedSpace") == 0) {
      probe_populated::g_addSpace = e.routine;
      e.routine = &probe_populated::AddSpaceProbe;
    }
  }
}

// Floor 0 as the creation code built it, then floors 1 to 12 for the seed.
void PopulatedProbe_Run(RoutineFrame& f, int seed) {
  using probe_populated::Existing;
  probe_populated::Report(f);
  // What the build of the floor before made (floor 0's creation code also made the room's
  // controllers, so its instances are not counted).
  std::set<double> madeBefore;
  for (int floor = 1; floor <= probe_populated::kLastFloor; ++floor) {
    SetProbeLevel(floor);
    const std::set<double> before = Existing(f);  // Report woke every instance
    Build(f, seed);
    probe_populated::Report(f);
    probe_populated::Leftovers(f, floor, before, &madeBefore);
  }
  probe_populated::Print("probe populated end");
}

}  // namespace bw::game::dungeon_probe
