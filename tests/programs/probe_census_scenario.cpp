// brasswick_dungeonprobe -census and -placeable: what the level build makes, and what its placing
// code can make, for the census test of the world's objects.
//
// -census: every floor of a run for the seed of the command line, built one after another as the
// hero's descent builds them, without playing any: floor 0 as the dungeon room's creation code
// built it, then floors 1 to 13 with each save level before the floor the game puts one before
// (Dungeon_IsSaveLevel). After each build the probe reads, and only reads, every instance of the
// room, awake or not: "probe census made level=L save=0|1 objects=NAME NAME ..." (each object once,
// by name). Before the first build it prints the enemy kinds the enemy table lets the enemy
// groups draw on some floor: "probe census enemies NAME NAME ...". The last line is
// "probe census end". With -censusdump each build also prints its rooms, "probe census room
// level=L save=S room=R cell=X,Y class=C sub=B name=N index=I obstacle=O special=P", and its
// instances, "probe census at level=L save=S object=NAME x=X y=Y", so that two data files' floors
// can be compared line by line.
//
// -placeable: the hand-placed object pass run on test input: on floor 1 as built for the seed, the
// entrance room's template is replaced by a copy of it that holds a single template object, the pass is
// run for the room and the instances it made are printed, "probe placeable gid=G name=N type=T
// made=NAME NAME ... items=NAME NAME ..." (N and T "-" when the object has none; made the objects
// that are no items, items the item objects, such as a chest's contents or a shop's stock; "-"
// for none; " failed=1" after it when the pass stopped with a runtime error); every input is run with four
// random seeds, for the handlers that draw. The inputs: every gid from 0 to 399 alone, without a
// type and with type "0"; each distinct object of the game's own room templates, as it stands there;
// and the words the pass reads a character's or a cabinet's object from, taken from the data
// file: each object that descends from the NPC parent and is no parent itself (a villager named
// for it), the old lady,
// a shopkeeper for each shopkeeper picture, a cabinet type for each object (its name without the
// leading "o" or "oArcade_"), a wall light's "Light", a pedestal's "RodCharger" and the name
// "MineCartAction". Then the floor-object pass the same way, for every gid from 0 to 399 in the
// template's floor objects: "probe placeable floor gid=G ...". The last line is
// "probe placeable end".

#include <set>
#include <string>
#include <vector>

#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::dungeon_probe {
void Build(RoutineFrame& f, int seed);
void SetProbeLevel(int level);
void SetProbeSave(bool save);
}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_census {

constexpr int kLastFloor = 13;
constexpr int kLastGid = 399;
constexpr int kTries = 4;
constexpr int kFloorLevels = 14;

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Entrance);
BW_VAR(Template);
BW_VAR(Templates_Room);
BW_VAR(Objs);
BW_VAR(FloorObjs);
BW_VAR(EnemyData);
BW_VAR(Levels);
BW_VAR(RoomCount);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(TemplateName);
BW_VAR(TemplateIndex);
BW_VAR(Obstacle);
BW_VAR(SpecialObject);
BW_VAR(properties);
BW_VAR(rotation);
BW_VAR(gid);
BW_VAR(value);
BW_VAR(width);
BW_VAR(height);
BW_VAR_AS(ObjectName, "name");
BW_VAR_AS(ObjectType, "type");
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(Dungeon_IsSaveLevel);
BW_FUNCTION(Dungeon_Draw_SpecialObjs_Forced);
BW_FUNCTION(Dungeon_Draw_FloorObjs);
BW_FUNCTION(object_get_name);
BW_FUNCTION(object_exists);
BW_FUNCTION(object_is_ancestor);
BW_FUNCTION(object_get_parent);
BW_FUNCTION(sprite_exists);
BW_FUNCTION(sprite_get_name);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(array_length);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(random_set_seed);
BW_FUNCTION(json_stringify);
BW_FUNCTION(variable_clone);
BW_FUNCTION(variable_instance_get);

bool g_census = false;
bool g_dump = false;
bool g_placeable = false;

void Print(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }

std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : ""; }

// The live instances of the room, awake or not, read from its two lists.
template <typename Visit>
void EachInstance(Visit visit) {
  for (CInstance* list : {g_currentRoom->firstActive, g_currentRoom->firstDeactivated})
    for (CInstance* i = list; i != nullptr; i = i->roomNext)
      if (!i->HasFlag(INSTANCE_DESTROYED)) visit(i);
}

std::string Names(RoutineFrame& f, const std::set<int>& objects) {
  std::string names;
  for (int o : objects) names += (names.empty() ? "" : " ") + Text(f.Call(object_get_name, o));
  return names.empty() ? "-" : names;
}

void ReportMade(RoutineFrame& f, int level, bool save) {
  std::set<int> objects;
  EachInstance([&](CInstance* i) { objects.insert(i->objectIndex); });
  Print("probe census made level=" + std::to_string(level) + " save=" + std::to_string(save) +
        " objects=" + Names(f, objects));
  if (!g_dump) return;
  const std::string where = "level=" + std::to_string(level) + " save=" + std::to_string(save);
  const Value record = f.Global(Level);
  const auto num = [&](const Value& v) { return Text(f.Call(json_stringify, v)); };
  for (int r = 0; r < f.Member(record, RoomCount).Int(); ++r) {
    const Value room = f.Member(record, Rooms)[r];
    Print("probe census room " + where + " room=" + std::to_string(r) + " cell=" + num(f.Member(room, GridX)) + "," +
          num(f.Member(room, GridY)) + " class=" + num(f.Member(room, TemplateClass)) +
          " sub=" + num(f.Member(room, TemplateSubClass)) + " name=" + num(f.Member(room, TemplateName)) +
          " index=" + num(f.Member(room, TemplateIndex)) + " obstacle=" + num(f.Member(room, Obstacle)) +
          " special=" + num(f.Member(room, SpecialObject)));
  }
  EachInstance([&](CInstance* i) {
    const std::string name = Text(f.Call(object_get_name, i->objectIndex));
    // A push block is a room's live switch once it may be moved.
    const std::string moved = name == "oPushBlock" ? " moved=" + num(f.Call(variable_instance_get, double(i->id), "Moved")) : "";
    Print("probe census at " + where + " object=" + name + " x=" + std::to_string(int(i->x)) +
          " y=" + std::to_string(int(i->y)) + moved);
  });
}

// The kinds with a ticket on some floor in the enemy table (indexed by object).
void ReportEnemyKinds(RoutineFrame& f) {
  const Value data = f.Global(EnemyData);
  std::set<int> kinds;
  for (int i = 0; i < f.Call(array_length, data).Int(); ++i) {
    const Value entry = data[i];
    if (!f.Call(is_struct, entry).Truthy()) continue;
    const Value levels = f.Member(entry, Levels);
    for (int l = 0; l < kFloorLevels && l < f.Call(array_length, levels).Int(); ++l)
      if (Value(levels[l]).Real() >= 1) kinds.insert(i);
  }
  Print("probe census enemies " + Names(f, kinds));
}

void Census(RoutineFrame& f, int seed) {
  ReportEnemyKinds(f);
  ReportMade(f, 0, false);
  for (int level = 1; level <= kLastFloor; ++level) {
    if (f.Call(Dungeon_IsSaveLevel, level).Truthy()) {
      dungeon_probe::SetProbeLevel(level - 1);
      dungeon_probe::SetProbeSave(true);
      dungeon_probe::Build(f, seed);
      ReportMade(f, level - 1, true);
    }
    dungeon_probe::SetProbeLevel(level);
    dungeon_probe::SetProbeSave(false);
    dungeon_probe::Build(f, seed);
    ReportMade(f, level, false);
  }
  Print("probe census end");
}

// One template object of the test input, for the template's hand-placed list ("Objs") or its
// floor objects ("FloorObjs").
struct Input {
  int gid;  // -1: none
  std::string name, type;
  Value properties;  // an array of {name, value} records
  bool floor = false;
};

std::set<int> Ids() {
  std::set<int> ids;
  EachInstance([&](CInstance* i) { ids.insert(i->id); });
  return ids;
}

void RunInput(RoutineFrame& f, int room, const Value& record, const Input& in) {
  const Value item = f.Call(asset_get_index, "oItem");
  Value object = RoutineFrame::NewStruct();
  f.Member(object, x) = 64;
  f.Member(object, y) = 64;
  f.Member(object, width) = 32;
  f.Member(object, height) = 32;
  f.Member(object, rotation) = 0;
  if (in.gid >= 0) f.Member(object, gid) = in.gid;
  f.Member(object, properties) = in.properties;
  if (!in.name.empty()) f.Member(object, ObjectName) = Value(in.name.c_str());
  if (!in.type.empty()) f.Member(object, ObjectType) = Value(in.type.c_str());
  // The room's own template with only that object: the handlers read the rest of it.
  const Value kept = f.Member(record, Template);
  Value tmpl = f.Call(variable_clone, kept, 1);
  f.Member(tmpl, Objs) = RoutineFrame::Array(in.floor ? std::initializer_list<Value>{} : std::initializer_list<Value>{object});
  f.Member(tmpl, FloorObjs) = RoutineFrame::Array(in.floor ? std::initializer_list<Value>{object} : std::initializer_list<Value>{});
  f.Member(record, Template) = tmpl;
  std::set<int> made, items;
  bool failed = false;
  for (int t = 0; t < kTries && !failed; ++t) {
    f.Call(random_set_seed, t);
    const std::set<int> before = Ids();
    // A handler that cannot place the object from this input stops with a runtime error.
    try {
      f.Call(in.floor ? Dungeon_Draw_FloorObjs : Dungeon_Draw_SpecialObjs_Forced, room);
    } catch (const VxBWSException&) {
      failed = true;
    }
    EachInstance([&](CInstance* i) {
      if (before.count(i->id) != 0) return;
      (f.Call(object_is_ancestor, i->objectIndex, item).Truthy() ? items : made).insert(i->objectIndex);
    });
  }
  f.Member(record, Template) = kept;
  Print(std::string("probe placeable ") + (in.floor ? "floor " : "") + "gid=" + std::to_string(in.gid) + " name=" + (in.name.empty() ? "-" : in.name) +
        " type=" + (in.type.empty() ? "-" : in.type) + " made=" + Names(f, made) + " items=" + Names(f, items) + (failed ? " failed=1" : ""));
}

// The distinct objects of the game's room templates, as they stand there.
std::vector<Input> TemplateObjects(RoutineFrame& f) {
  std::vector<Input> inputs;
  std::set<std::string> seen;
  const Value root = f.Global(Templates_Room);
  for (int k = 0; k < f.Call(array_length, root).Int(); ++k) {
    const Value subclasses = root[k];
    for (int s = 0; s < f.Call(array_length, subclasses).Int(); ++s) {
      const Value list = subclasses[s];
      for (int i = 0; i < f.Call(array_length, list).Int(); ++i) {
        const Value t = list[i];
        if (!f.Call(is_struct, t).Truthy() || !f.Call(variable_struct_exists, t, "Objs").Truthy()) continue;
        const Value objs = f.Member(t, Objs);
        for (int j = 0; j < f.Call(array_length, objs).Int(); ++j) {
          const Value o = objs[j];
          if (!f.Call(variable_struct_exists, o, "gid").Truthy()) continue;
          Input in{f.Member(o, gid).Get().Int(), Text(f.Call(variable_struct_get, o, "name")),
                   Text(f.Call(variable_struct_get, o, "type")), f.Member(o, properties).Get()};
          if (!f.Call(is_array, in.properties).Truthy()) in.properties = RoutineFrame::Array({});
          const std::string key = std::to_string(in.gid) + "|" + in.name + "|" + in.type + "|" +
                                  Text(f.Call(json_stringify, in.properties));
          if (seen.insert(key).second) inputs.push_back(in);
        }
      }
    }
  }
  return inputs;
}

// The part of `name` after `prefix`, or "" when it does not begin so.
std::string After(const std::string& name, const std::string& prefix) {
  return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size())
                                                                                      : "";
}

constexpr int kCharacterGid = 209, kCabinetGid = 182, kPedestalGid = 83;
constexpr int kWallLightGids[] = {226, 223, 224, 225};

void Placeable(RoutineFrame& f, int seed) {
  dungeon_probe::SetProbeLevel(1);
  dungeon_probe::Build(f, seed);
  const Value level = f.Global(Level);
  const int room = f.Member(level, RoomIndex_Entrance).Int();
  const Value record = f.Member(level, Rooms)[room];
  const Value none = RoutineFrame::Array({});
  std::vector<Input> inputs;
  // Many pieces read a style number from their type.
  for (int g = 0; g <= kLastGid; ++g) {
    inputs.push_back({g, "", "", none});
    inputs.push_back({g, "", "0", none});
  }
  for (const Input& in : TemplateObjects(f)) inputs.push_back(in);
  const Value npc = f.Call(asset_get_index, "oNPC");
  inputs.push_back({kCharacterGid, "", "OldLady", none});
  std::set<int> parents;  // the kinds of villager, which no template names
  for (int o = 0; f.Call(object_exists, o).Truthy(); ++o) parents.insert(f.Call(object_get_parent, o).Int());
  for (int o = 0; f.Call(object_exists, o).Truthy(); ++o) {
    const std::string name = Text(f.Call(object_get_name, o));
    if (f.Call(object_is_ancestor, o, npc).Truthy() && parents.count(o) == 0)
      inputs.push_back({kCharacterGid, After(name, "o"), "", none});
    for (const std::string& type : {After(name, "o"), After(name, "oArcade_")})
      if (!type.empty()) inputs.push_back({kCabinetGid, "", type, none});
  }
  for (int s = 0; f.Call(sprite_exists, s).Truthy(); ++s) {
    const std::string keeper = After(Text(f.Call(sprite_get_name, s)), "sShopKeeper_");
    if (!keeper.empty()) inputs.push_back({kCharacterGid, keeper, "ShopKeeper", none});
  }
  for (int g : kWallLightGids) inputs.push_back({g, "", "Light", none});
  // A pedestal the template asks to hold a rod charger, and the mine-cart action, which the pass
  // finds by its name alone.
  Value charger = RoutineFrame::NewStruct();
  f.Member(charger, ObjectName) = "RodCharger";
  f.Member(charger, value) = true;
  inputs.push_back({kPedestalGid, "", "", RoutineFrame::Array({charger})});
  inputs.push_back({-1, "MineCartAction", "", none});
  for (int g = 0; g <= kLastGid; ++g) inputs.push_back({g, "", "", none, true});
  for (const Input& in : inputs) RunInput(f, room, record, in);
  Print("probe placeable end");
}

}  // namespace bw::game::probe_census

namespace bw::game::dungeon_probe {

void CensusProbe_Enable() { probe_census::g_census = true; }
void CensusProbe_Dump() { probe_census::g_dump = true; }
void PlaceableProbe_Enable() { probe_census::g_placeable = true; }
bool CensusProbe_Asked() { return probe_census::g_census || probe_census::g_placeable; }

void CensusProbe_Run(RoutineFrame& f, int seed) {
  if (probe_census::g_census) probe_census::Census(f, seed);
  if (probe_census::g_placeable) probe_census::Placeable(f, seed);
}

}  // namespace bw::game::dungeon_probe
