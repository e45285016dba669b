// brasswick_dungeonprobe -village: a talk and a trade in a village room (with -walk and -gallery
// Village, which gives the floor's large room the village template of the room templates). At
// frame 40 the hero is put in that room just below the mirror lady, facing her; at frame 200 the
// mirror is put in his bags (as the librarian's trade gives it). Every frame from 40 on prints
// "probe village frame N box= pos= code= line= exit= mirror= mushroom= held= hero= response="
// (the dialogue box's script row and step code and its first line with spaces as "_", the last
// exit code, whether the bags hold the mirror and the mushroom, the object the hero holds up, his
// state, the lady's Response line). At each frame given with -picture F it saves "village-F.png".

#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"

namespace bw::game::dungeon_probe {
void PutHeroInRoom(RoutineFrame& f, int roomIndex, const Value& hx, const Value& hy, const Value& fx, const Value& fy);
}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_village {

constexpr int kSetupFrame = 40, kMirrorFrame = 200;
constexpr int kMirror = 30, kMushroom = 32;

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(RoomCount);
BW_VAR(TemplateName);
BW_VAR(Facing);
BW_VAR(State);
BW_VAR(ItemHolding);
BW_VAR(ResponseIndex);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(ScriptPos);
BW_VAR(ScriptCode);
BW_VAR(DialogueArray);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);
BW_BUILTIN_VAR(object_index);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_find);
BW_FUNCTION(object_get_name);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);
BW_FUNCTION(is_string);
BW_FUNCTION(Inventory_ItemExists);
BW_FUNCTION(Item_Get);
BW_FUNCTION(screen_save);

namespace {

std::vector<int> g_saves;
Value g_lady = -4;

void Say(const std::string& line) { Console_Main()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}
std::string Words(std::string text) {
  for (char& c : text)
    if (c == ' ') c = '_';
  return text.empty() ? "-" : text;
}

// The hero below the mirror lady, facing up, so that the point his action tests (5 pixels above
// his box) lies in hers.
void ToTheMirrorLady(RoutineFrame& f) {
  // The village room first (its characters sleep with it while another room is awake).
  const Value level = f.Global(Level);
  int room = -1;
  for (int r = 0; r < f.Member(level, RoomCount).Int() && room < 0; ++r)
    if (f.Member(f.Member(level, Rooms)[r], TemplateName) == Value("Village")) room = r;
  if (room < 0) {
    Say("probe village no village room");
    return;
  }
  const Value corner = f.Member(level, Rooms)[room];
  dungeon_probe::PutHeroInRoom(f, room, f.Member(corner, x) + Value(128), f.Member(corner, y) + Value(128),
                               f.Member(corner, x) + Value(128), f.Member(corner, y) + Value(128));
  g_lady = f.Call(instance_find, f.Call(asset_get_index, "oVillager_MirrorLady"), 0);
  if (g_lady == -4) {
    Say("probe village no mirror lady");
    return;
  }
  const Value lx = f.Member(g_lady, x), ly = f.Member(g_lady, y);
  const Value hx = lx + Value(8);
  for (With w(f, asset::oTavin); w.Next();) {
    const Value hy = f.Member(g_lady, bbox_bottom) + Value(1) + (f.Self(y) - f.Self(bbox_top));
    dungeon_probe::PutHeroInRoom(f, room, hx, hy, hx, hy);
    f.Self(Facing) = 1;
  }
  Say("probe village lady room " + std::to_string(room) + " at " + Num(lx) + "," + Num(ly));
}

void VillageFrame(RoutineFrame& f, int frame) {
  std::string line = "probe village frame " + std::to_string(frame);
  const Value box = f.Global(DB_Inst);
  if (f.Call(instance_exists, box).Truthy()) {
    const Value lines = f.Member(box, DialogueArray);
    std::string first = "-";
    if (f.Call(is_array, lines).Truthy() && f.Call(array_length, lines).Int() > 0 && f.Call(is_string, lines[0]).Truthy())
      first = Words(lines[0].Text());
    line += " box=1 pos=" + Num(f.Member(box, ScriptPos)) + " code=" + Num(f.Member(box, ScriptCode)) + " line=" + first;
  } else {
    line += " box=0";
  }
  line += " exit=" + Num(f.Global(DB_ExitCode));
  line += " mirror=" + std::to_string(f.Call(Inventory_ItemExists, kMirror).Truthy());
  line += " mushroom=" + std::to_string(f.Call(Inventory_ItemExists, kMushroom).Truthy());
  for (With w(f, asset::oTavin); w.Next();) {
    const Value held = f.Self(ItemHolding);
    line += " held=" + std::string(held != -4 && f.Call(instance_exists, held).Truthy()
                                       ? f.Call(object_get_name, f.Member(held, object_index)).Text()
                                       : "none");
    line += " hero=" + Num(f.Self(State));
  }
  if (g_lady != -4) line += " response=" + Num(f.Member(g_lady, ResponseIndex));
  Say(line);
  for (int at : g_saves) {
    if (frame != at) continue;
    const std::string name = "village-" + std::to_string(frame) + ".png";
    f.Call(screen_save, name.c_str());
    Say("probe village saved " + name);
  }
}

}  // namespace

void SetSave(int frame) { g_saves.push_back(frame); }

void Frame(RoutineFrame& f, int frame) {
  if (frame == kSetupFrame) ToTheMirrorLady(f);
  if (frame == kMirrorFrame) f.Call(Item_Get, kMirror, 0, 1);
  if (frame >= kSetupFrame) VillageFrame(f, frame);
}

}  // namespace bw::game::probe_village

namespace bw::game::dungeon_probe {

void VillageProbe_Frame(RoutineFrame& f, int frame) { probe_village::Frame(f, frame); }
void VillageProbe_Save(int frame) { probe_village::SetSave(frame); }

}  // namespace bw::game::dungeon_probe
