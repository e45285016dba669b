// brasswick_dungeonprobe -chess (with -walk): a game of chess offered by the chess player. At frame
// 40 the chess player is seated in the hero's room as a room's character entry seats a villager
// (his one line the question whether the hero will play), and the hero is put just below him,
// facing him, so that the action key talks to him; a Yes in the dialogue box makes the chess
// player put up the board. Every frame from then on prints "probe chess frame N board=0|1 player=
// status= last=FROMTO cursor=X,Y fen=... hero= boxes= us= line=" (the board's side to move, status,
// last move and position; the hero's state; the dialogue boxes open; the microseconds since the
// frame before; the first line of the open dialogue box, spaces as "_", while one is open). "chess-before.png" is saved at frame 45, with the hero in front of the chess player, and
// "chess-open.png" two frames after the board appears (its first frame is drawn a frame later).
// With -chess-no-engine the extension starts nothing for the engine's command, as when the engine
// is not installed (a switch of the probe alone: the game's own runs always start the installed
// engine).

#include <string>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"

extern "C" void ProcessExecute_SetProgramForTests(const char* command, const char* path);

namespace bw::game::dungeon_probe {
void PutHeroInRoom(RoutineFrame& f, int roomIndex, const Value& hx, const Value& hy, const Value& fx, const Value& fy);
void Probe_DrawFrame(int frame);
}  // namespace bw::game::dungeon_probe

namespace bw::game::probe_chess {

constexpr int kSetupFrame = 40, kBeforeFrame = 45;

BW_VAR(Chess_Player);
BW_VAR(Status);
BW_VAR(FromSquare);
BW_VAR(ToSquare);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(SelectionX);
BW_VAR(SelectionY);
BW_VAR_AS(VillagerName, "Name");
BW_VAR(Dialogue);
BW_VAR(Response);
BW_VAR(AddWall);
BW_VAR(DB_Inst);
BW_VAR(DialogueArray);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_find);
BW_FUNCTION(instance_number);
BW_FUNCTION(is_array);
BW_FUNCTION(is_string);
BW_FUNCTION(array_length);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(BoardToFen);
BW_FUNCTION(get_timer);
BW_FUNCTION(screen_save);

namespace {
Value g_board = -4;
int g_openedAt = -1;
double g_lastTimer = -1;

void Say(const std::string& line) { Console_Main()->Output("%s\n", line.c_str()); }

std::string Words(std::string text) {
  for (char& c : text)
    if (c == ' ') c = '_';
  return text;
}

std::string Square(const Value& s) {
  if (s[0].Real() < 0) return "--";
  return std::string(1, char('a' + s[0].Int())) + char('1' + s[1].Int());
}

// The chess player a little above the hero, then the hero just below him, facing up, so that the
// point his action tests (5 pixels above his box) lies in the chess player's.
void SeatTheChessPlayer(RoutineFrame& f) {
  const Value preset = RoutineFrame::NewStruct();
  f.Member(preset, VillagerName) = "Villager_ChessPlayer";
  f.Member(preset, Dialogue) = RoutineFrame::Array({"?Want to play a game of chess with me?"});
  f.Member(preset, Response) = RoutineFrame::Array({});
  f.Member(preset, AddWall) = true;
  Value player = -4;
  for (With w(f, asset::oTavin); w.Next();)
    player = f.Call(instance_create_layer, f.Self(x) - Value(8), f.Self(y) - Value(48), "Objs_Upper",
                    asset::oVillager_ChessPlayer, preset);
  if (player == -4) {
    Say("probe chess no hero");
    return;
  }
  const Value hx = f.Member(player, x) + Value(8);
  for (With w(f, asset::oTavin); w.Next();) {
    const Value hy = f.Member(player, bbox_bottom) + Value(1) + (f.Self(y) - f.Self(bbox_top));
    dungeon_probe::PutHeroInRoom(f, f.Call(Dungeon_GetRoomIndex, hx, hy).Int(), hx, hy, hx, hy);
    f.Self(Facing) = 1;
  }
  Say("probe chess player at " + std::to_string(f.Member(player, x).Int()) + "," +
      std::to_string(f.Member(player, y).Int()));
}
}  // namespace

void NoEngine() { ProcessExecute_SetProgramForTests("data\\sf.exe", ""); }

void Frame(RoutineFrame& f, int frame) {
  const double now = f.Call(get_timer).Real();
  const double took = g_lastTimer < 0 ? 0 : now - g_lastTimer;
  g_lastTimer = now;
  if (frame == kSetupFrame) {
    SeatTheChessPlayer(f);
    dungeon_probe::Probe_DrawFrame(kBeforeFrame);
  }
  if (frame < kSetupFrame) return;
  // The view before the talk, and with the board open.
  if (frame == kBeforeFrame) f.Call(screen_save, "chess-before.png");
  if (g_board == -4 || !f.Call(instance_exists, g_board).Truthy()) {
    g_board = f.Call(instance_find, asset::oChessBoard, 0);
    if (g_board != -4 && g_openedAt < 0) {
      g_openedAt = frame;
      dungeon_probe::Probe_DrawFrame(g_openedAt + 2);
    }
  }
  if (frame == g_openedAt + 2) f.Call(screen_save, "chess-open.png");
  std::string line = "probe chess frame " + std::to_string(frame);
  const bool open = g_board != -4 && f.Call(instance_exists, g_board).Truthy();
  line += " board=" + std::to_string(open);
  if (open) {
    line += " player=" + std::to_string(f.Global(Chess_Player).Int()) + " status=" + std::to_string(f.Member(g_board, Status).Int());
    line += " last=" + Square(f.Member(g_board, FromSquare)) + Square(f.Member(g_board, ToSquare));
    line += " cursor=" + std::to_string(f.Member(g_board, SelectionX).Int()) + "," +
            std::to_string(f.Member(g_board, SelectionY).Int());
    Value fen;
    for (With w(f, g_board); w.Next();) fen = f.Call(BoardToFen);
    line += " fen=" + Words(fen.Text() ? fen.Text() : "");
  }
  for (With w(f, asset::oTavin); w.Next();) line += " hero=" + std::to_string(f.Self(State).Int());
  line += " boxes=" + std::to_string(f.Call(instance_number, asset::oDialogueBox).Int());
  const Value box = f.Global(DB_Inst);
  if (f.Call(instance_exists, box).Truthy()) {
    const Value lines = f.Member(box, DialogueArray);
    if (f.Call(is_array, lines).Truthy() && f.Call(array_length, lines).Int() > 0 && f.Call(is_string, lines[0]).Truthy())
      line += " line=" + Words(lines[0].Text());
  }
  line += " us=" + std::to_string(int64_t(took));
  Say(line);
}

}  // namespace bw::game::probe_chess

namespace bw::game::dungeon_probe {

void ChessProbe_NoEngine() { probe_chess::NoEngine(); }
void ChessProbe_Frame(RoutineFrame& f, int frame) { probe_chess::Frame(f, frame); }

}  // namespace bw::game::dungeon_probe
