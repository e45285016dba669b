// brasswick_dungeonprobe -pitfall (with -walk): the platformer cabinet in play. At frame 40 the hero
// is given 3 coins and a platformer cabinet is made in his room, as the dungeon build makes a
// cabinet (its room index preset), with its front where he stands; he is turned to face it. Every
// frame prints "probe pitfall frame N state= coins= credits= score= lives= camx= herox= heroy=
// killed= visible= creatures= treasures= show= hero=" (the platformer's hero, then the dungeon
// hero's state).

#include <string>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"

namespace bw::game::probe_pitfall {

constexpr int kSetupFrame = 40;
constexpr int kCoins = 3;

BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(RoomIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(FloorLevel);
BW_VAR(Facing);
BW_VAR(State);
BW_VAR(Credits);
BW_VAR(Score);
BW_VAR(CamX);
BW_VAR(Harry);
BW_VAR(Lives);
BW_VAR(Killed);
BW_VAR(ArcadeVP_Show);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_number);

namespace {

Value g_cabinet = -4;

void Say(const std::string& line) { Console_Main()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}

VariableRef Coins(RoutineFrame& f) { return f.Member(f.Member(f.Global(Inventory), ItemData)[40].Get(), Amount); }

// The cabinet 6 pixels above the hero, so that he stands at its front, on his floor's layer.
void PlaceTheCabinet(RoutineFrame& f) {
  Coins(f) = kCoins;
  Value hx = 0, hy = 0, floor = 1;
  for (With w(f, asset::oTavin); w.Next();) {
    hx = f.Self(x).Get();
    hy = f.Self(y).Get();
    floor = f.Self(FloorLevel).Get();
    f.Self(Facing) = 1;
  }
  const Value preset = RoutineFrame::NewStruct();
  f.Member(preset, RoomIndex) = f.Global(CurrentRoomIndex).Get();
  g_cabinet = f.Call(instance_create_layer, hx, hy - Value(6), floor == 1 ? "Objs_Upper" : "Objs_Lower",
                     asset::oArcade_Pitfall, preset);
  Say("probe pitfall cabinet at " + Num(f.Member(g_cabinet, x)) + "," + Num(f.Member(g_cabinet, y)));
}

void FrameLine(RoutineFrame& f, int frame) {
  std::string line = "probe pitfall frame " + std::to_string(frame);
  line += " state=" + Num(f.Member(g_cabinet, State)) + " coins=" + Num(Coins(f)) +
          " credits=" + Num(f.Member(g_cabinet, Credits)) + " score=" + Num(f.Member(g_cabinet, Score)) +
          " camx=" + Num(f.Member(g_cabinet, CamX));
  const Value harry = f.Member(g_cabinet, Harry);
  if (f.Call(instance_exists, harry).Truthy())
    line += " lives=" + Num(f.Member(harry, Lives)) + " herox=" + Num(f.Member(harry, x)) +
            " heroy=" + Num(f.Member(harry, y)) + " killed=" + std::to_string(f.Member(harry, Killed).Truthy()) +
            " visible=" + std::to_string(f.Member(harry, visible).Truthy());
  line += " creatures=" + Num(f.Call(instance_number, asset::oPitfall_Enemy)) +
          " treasures=" + Num(f.Call(instance_number, asset::oPitfall_Treasure)) +
          " show=" + std::to_string(f.Global(ArcadeVP_Show).Truthy());
  for (With w(f, asset::oTavin); w.Next();) line += " hero=" + Num(f.Self(State));
  Say(line);
}

}  // namespace

void Frame(RoutineFrame& f, int frame) {
  if (frame == kSetupFrame) PlaceTheCabinet(f);
  if (frame >= kSetupFrame) FrameLine(f, frame);
}

}  // namespace bw::game::probe_pitfall

namespace bw::game::dungeon_probe {

void PitfallProbe_Frame(RoutineFrame& f, int frame) { probe_pitfall::Frame(f, frame); }

}  // namespace bw::game::dungeon_probe
