// brasswick_dungeonprobe -fairy (with -walk): a health fairy healing the hero. At frame 40 on a
// floor other than the castle the hero's health is put at one heart and a health fairy is made 40
// pixels above him and put on the level map; the probe then asks it to speak, as the hero's
// approach does in a fairy room. From frame 40 on every frame prints "probe fairy frame N
// fairy=0|1 box=0|1 hero= health= max= shown= onmap=0|1" (whether the fairy and a dialogue box
// exist, the hero's state, his health and its maximum, the health the HUD has still to show being
// added, whether the fairy is on the level map).

#include <string>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"

namespace bw::game::probe_fairy {

constexpr int kSetupFrame = 40;
constexpr int kHealth = 17, kMaxHealth = 18;

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(State);
BW_VAR(DB_Init);
BW_VAR(DB_Inst);
BW_VAR(AddHealth);
BW_VAR(LargeMapItems);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_find_index);

namespace {

Value g_fairy = -4;

void Say(const std::string& line) { Console_Main()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}
Value HealthRecord(RoutineFrame& f, int cls) { return f.Member(f.Global(Inventory), ItemData)[cls]; }

void MakeTheFairy(RoutineFrame& f) {
  if (f.Member(f.Global(Level), Index) == 0) {
    Say("probe fairy the castle has no fairy");
    return;
  }
  f.Member(HealthRecord(f, kHealth), Amount) = 1;
  const Value hx = f.Member(asset::oTavin, x).Get(), hy = f.Member(asset::oTavin, y).Get();
  g_fairy = f.Call(instance_create_layer, hx, hy - Value(40), "Objs_Upper", asset::oFairy_Health);
  f.Call(ds_list_add, f.Global(LargeMapItems), g_fairy);
  f.Member(g_fairy, DB_Init) = true;
  Say("probe fairy made at " + Num(f.Member(g_fairy, x)) + "," + Num(f.Member(g_fairy, y)));
}

}  // namespace

void Frame(RoutineFrame& f, int frame) {
  if (frame == kSetupFrame) MakeTheFairy(f);
  if (frame < kSetupFrame || g_fairy == -4) return;
  const bool fairy = f.Call(instance_exists, g_fairy).Truthy();
  std::string line = "probe fairy frame " + std::to_string(frame) + " fairy=" + std::to_string(fairy) +
                     " box=" + std::to_string(f.Call(instance_exists, f.Global(DB_Inst)).Truthy());
  line += " hero=" + Num(f.Member(asset::oTavin, State)) + " health=" + Num(f.Member(HealthRecord(f, kHealth), Amount)) +
          " max=" + Num(f.Member(HealthRecord(f, kMaxHealth), Amount)) + " shown=" + Num(f.Member(asset::oHUD, AddHealth)) +
          " onmap=" + std::to_string(f.Call(ds_list_find_index, f.Global(LargeMapItems), g_fairy) != -1);
  Say(line);
}

}  // namespace bw::game::probe_fairy

namespace bw::game::dungeon_probe {

void FairyProbe_Frame(RoutineFrame& f, int frame) { probe_fairy::Frame(f, frame); }

}  // namespace bw::game::dungeon_probe
