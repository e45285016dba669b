// brasswick_dungeonprobe -maze (with -walk): the maze-shooter cabinet in play. When the run starts,
// the user archive gets the arcade high-score table the title menu would have written, if it has
// none, and the hero gets coins. At frame 40 a maze-shooter cabinet is made just above the hero,
// who is turned to face it, so that its visit opens. At the frame given with -mazewin F the
// game's score is raised above the table's best (5000 points, as a long game would reach) and its
// spare lives are taken, so that the next death ends the game and the score goes into the table.
// Every frame from 40 on prints "probe maze frame N state= credits= coins= score= hiscore= lives=
// level= robots= hero= herox= heroy= dead= show=" (the cabinet's; hero= is the maze hero's
// existence), and with -picture F ("maze-F.png") a picture is saved.

#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"

namespace bw::game::probe_maze {

constexpr int kSetupFrame = 40;
constexpr int kCoins = 5;
constexpr int kCoinClass = 40;
constexpr double kWinningScore = 5000;

BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Facing);
BW_VAR(RoomIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(State);
BW_VAR(Credits);
BW_VAR(Score);
BW_VAR(Hiscore);
BW_VAR(Lives);
BW_VAR(Level);
BW_VAR(Hero);
BW_VAR(Dead);
BW_VAR(ArcadeVP_Show);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_number);
BW_FUNCTION(packlet_read);
BW_FUNCTION(packlet_create);
BW_FUNCTION(packlet_write);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(EncodeDataToBuffer);
BW_FUNCTION(screen_save);

namespace {

Value g_cabinet = -4;
int g_winAt = -1;
std::vector<int> g_saves;

void Say(const std::string& line) { Console_Main()->Output("%s\n", line.c_str()); }
std::string Num(const Value& v) {
  if (v.IsUndefined()) return "undefined";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}

VariableRef Coins(RoutineFrame& f) {
  return f.Member(f.Member(f.Global(Inventory), ItemData)[kCoinClass].Get(), Amount);
}

// What the title menu does when it makes the user archive: the table's defaults in "AHS".
void EnsureHighScores(RoutineFrame& f) {
  const Value kept = f.Call(packlet_read, "Users", "AHS");
  if (kept != -1) {
    f.Call(buffer_delete, kept);
    return;
  }
  f.Call(packlet_create, "Users", "UserData");
  const Value buffer = f.Call(EncodeDataToBuffer, RoutineFrame::Array({5000, 3000, 100, 0, 0, 0, 0, 0}));
  f.Call(packlet_write, "Users", buffer, "AHS");
  f.Call(buffer_delete, buffer);
  Say("probe maze made the high-score table");
}

// The cabinet just above the hero, as the dungeon's cabinet handler makes one, the hero facing it.
void PlaceCabinet(RoutineFrame& f) {
  const Value hx = f.Member(asset::oTavin, x), hy = f.Member(asset::oTavin, y);
  Value preset = RoutineFrame::NewStruct();
  RoutineFrame::Member(preset, RoomIndex) = f.Global(CurrentRoomIndex).Get();
  g_cabinet = f.Call(instance_create_layer, hx, hy - Value(6), "Objs_Upper", asset::oArcade_Zedazid, preset);
  f.Member(asset::oTavin, Facing) = 1;
  Say("probe maze cabinet at " + Num(f.Member(g_cabinet, x)) + "," + Num(f.Member(g_cabinet, y)));
}

void Frame(RoutineFrame& f, int frame) {
  if (!f.Call(instance_exists, g_cabinet).Truthy()) return;
  if (frame == g_winAt) {
    f.Member(g_cabinet, Score) = kWinningScore;
    f.Member(g_cabinet, Lives) = 0;
  }
  const Value hero = f.Member(g_cabinet, Hero);
  const bool heroThere = f.Call(instance_exists, hero).Truthy() && hero != -4;
  std::string line = "probe maze frame " + std::to_string(frame) + " state=" + Num(f.Member(g_cabinet, State)) +
                     " credits=" + Num(f.Member(g_cabinet, Credits)) + " coins=" + Num(Coins(f)) +
                     " score=" + Num(f.Member(g_cabinet, Score)) + " hiscore=" + Num(f.Member(g_cabinet, Hiscore)) +
                     " lives=" + Num(f.Member(g_cabinet, Lives)) + " level=" + Num(f.Member(g_cabinet, Level)) +
                     " robots=" + Num(f.Call(instance_number, asset::oZedazid_Robot)) +
                     " hero=" + std::to_string(heroThere);
  if (heroThere)
    line += " herox=" + Num(f.Member(hero, x)) + " heroy=" + Num(f.Member(hero, y)) +
            " dead=" + std::to_string(f.Member(hero, Dead).Truthy());
  line += " show=" + std::to_string(f.Global(ArcadeVP_Show).Truthy());
  Say(line);
  for (int at : g_saves)
    if (at == frame) {
      const std::string name = "maze-" + std::to_string(frame) + ".png";
      f.Call(screen_save, name.c_str());
      Say("probe maze saved " + name);
    }
}

}  // namespace

}  // namespace bw::game::probe_maze

namespace bw::game::dungeon_probe {

void MazeProbe_Place(RoutineFrame& f) {
  probe_maze::EnsureHighScores(f);
  probe_maze::Coins(f) = probe_maze::kCoins;
}

void MazeProbe_Frame(RoutineFrame& f, int frame) {
  if (frame == probe_maze::kSetupFrame) probe_maze::PlaceCabinet(f);
  if (frame >= probe_maze::kSetupFrame) probe_maze::Frame(f, frame);
}

void MazeProbe_WinAt(int frame) { probe_maze::g_winAt = frame; }
void MazeProbe_Save(int frame) { probe_maze::g_saves.push_back(frame); }

}  // namespace bw::game::dungeon_probe
