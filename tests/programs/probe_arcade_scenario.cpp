// brasswick_dungeonprobe -arcade (with -walk): a slot machine in play. At frame 40 the hero is
// given 10 coins and a slot machine is made in his room, as the dungeon build makes a cabinet
// (its room index preset), with its front where he stands; he is turned to face it. Every frame
// prints "probe arcade frame N state= gamestate= coins= bet= result= win= show= hero= surface="
// and, while the viewport shows, "vp=X,Y,W,H" (where the render controller draws it). At each
// frame given with -arcadepicture F it saves "arcade-F.png".

#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"

namespace bw::game::probe_arcade {

constexpr int kSetupFrame = 40;
constexpr int kCoins = 10;

BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(RoomIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(FloorLevel);
BW_VAR(Facing);
BW_VAR(State);
BW_VAR(GameState);
BW_VAR(Bet);
BW_VAR(ReelSpinResult);
BW_VAR(WinAmount);
BW_VAR(ArcadeVP_Show);
BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeVP_RenderX);
BW_VAR(ArcadeVP_RenderY);
BW_VAR(ArcadeVP_RenderW);
BW_VAR(ArcadeVP_RenderH);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(surface_exists);
BW_FUNCTION(screen_save);

namespace {

std::vector<int> g_saves;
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
void PlaceTheSlotMachine(RoutineFrame& f) {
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
                     asset::oArcade_Vespira, preset);
  Say("probe arcade slot machine at " + Num(f.Member(g_cabinet, x)) + "," + Num(f.Member(g_cabinet, y)) +
      " room " + Num(f.Global(CurrentRoomIndex)));
}

void FrameLine(RoutineFrame& f, int frame) {
  std::string line = "probe arcade frame " + std::to_string(frame);
  line += " state=" + Num(f.Member(g_cabinet, State)) + " gamestate=" + Num(f.Member(g_cabinet, GameState)) +
          " coins=" + Num(Coins(f)) + " bet=" + Num(f.Member(g_cabinet, Bet)) +
          " result=" + Num(f.Member(g_cabinet, ReelSpinResult)) + " win=" + Num(f.Member(g_cabinet, WinAmount)) +
          " show=" + std::to_string(f.Global(ArcadeVP_Show).Truthy());
  for (With w(f, asset::oTavin); w.Next();) line += " hero=" + Num(f.Self(State));
  line += " surface=" + std::to_string(f.Call(surface_exists, f.Global(ArcadeVP_Surface)).Truthy());
  if (f.Global(ArcadeVP_Show).Truthy())
    line += " vp=" + Num(f.Global(ArcadeVP_RenderX)) + "," + Num(f.Global(ArcadeVP_RenderY)) + "," +
            Num(f.Global(ArcadeVP_RenderW)) + "," + Num(f.Global(ArcadeVP_RenderH));
  Say(line);
}

}  // namespace

void SetSave(int frame) { g_saves.push_back(frame); }

void Frame(RoutineFrame& f, int frame) {
  if (frame == kSetupFrame) PlaceTheSlotMachine(f);
  if (frame >= kSetupFrame) FrameLine(f, frame);
  for (int at : g_saves) {
    if (frame != at) continue;
    const std::string name = "arcade-" + std::to_string(frame) + ".png";
    f.Call(screen_save, name.c_str());
    Say("probe arcade saved " + name + " at frame " + std::to_string(frame));
  }
}

}  // namespace bw::game::probe_arcade

namespace bw::game::dungeon_probe {

void ArcadeProbe_Frame(RoutineFrame& f, int frame) { probe_arcade::Frame(f, frame); }
void ArcadeProbe_Save(int frame) { probe_arcade::SetSave(frame); }

}  // namespace bw::game::dungeon_probe
