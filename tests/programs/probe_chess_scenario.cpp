// brasswick_dungeonprobe -chess (with -walk): the chess board opened before the hero at frame 40,
// as the chess player opens it when the player accepts a game, and every frame from then on
// "probe chess frame N board=0|1 player= status= last=FROMTO cursor=X,Y fen=... hero= boxes= us=" (the board's
// side to move, status, last move and position; the hero's state; the dialogue boxes open; the
// microseconds since the frame before); "chess-before.png" is saved at frame 39 and "chess-open.png"
// at frame 42. With -chess-no-engine the extension starts nothing for
// the engine's command, as when the engine is not installed (a switch of the probe alone: the
// game's own runs always start the installed engine).

#include <string>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"

extern "C" void ProcessExecute_SetProgramForTests(const char* command, const char* path);

namespace bw::game::probe_chess {

constexpr int kSetupFrame = 40;

BW_VAR(Chess_Player);
BW_VAR(Status);
BW_VAR(FromSquare);
BW_VAR(ToSquare);
BW_VAR(State);
BW_VAR(SelectionX);
BW_VAR(SelectionY);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_number);
BW_FUNCTION(BoardToFen);
BW_FUNCTION(get_timer);
BW_FUNCTION(screen_save);

namespace {
Value g_board = -4;
double g_lastTimer = -1;

std::string Square(const Value& s) {
  if (s[0].Real() < 0) return "--";
  return std::string(1, char('a' + s[0].Int())) + char('1' + s[1].Int());
}
}  // namespace

void NoEngine() { ProcessExecute_SetProgramForTests("data\\sf.exe", ""); }

void Frame(RoutineFrame& f, int frame) {
  const double now = f.Call(get_timer).Real();
  const double took = g_lastTimer < 0 ? 0 : now - g_lastTimer;
  g_lastTimer = now;
  // The view before the board opens and with it open (its first frame is drawn a frame later).
  if (frame == kSetupFrame - 1) f.Call(screen_save, "chess-before.png");
  if (frame == kSetupFrame + 2) f.Call(screen_save, "chess-open.png");
  if (frame == kSetupFrame) {
    for (With w(f, asset::oTavin); w.Next();)
      g_board = f.Call(instance_create_layer, f.Self(x) - Value(68), f.Self(y) - Value(120), "ObjsHigher_Upper",
                       asset::oChessBoard);
  }
  if (frame < kSetupFrame) return;
  std::string line = "probe chess frame " + std::to_string(frame);
  const bool open = f.Call(instance_exists, g_board).Truthy();
  line += " board=" + std::to_string(open);
  if (open) {
    line += " player=" + std::to_string(f.Global(Chess_Player).Int()) + " status=" + std::to_string(f.Member(g_board, Status).Int());
    line += " last=" + Square(f.Member(g_board, FromSquare)) + Square(f.Member(g_board, ToSquare));
    line += " cursor=" + std::to_string(f.Member(g_board, SelectionX).Int()) + "," +
            std::to_string(f.Member(g_board, SelectionY).Int());
    Value fen;
    for (With w(f, g_board); w.Next();) fen = f.Call(BoardToFen);
    std::string text = fen.Text() ? fen.Text() : "";
    for (char& c : text)
      if (c == ' ') c = '_';
    line += " fen=" + text;
  }
  for (With w(f, asset::oTavin); w.Next();) line += " hero=" + std::to_string(f.Self(State).Int());
  line += " boxes=" + std::to_string(f.Call(instance_number, asset::oDialogueBox).Int());
  line += " us=" + std::to_string(int64_t(took));
  Console_Main()->Output("%s\n", line.c_str());
}

}  // namespace bw::game::probe_chess

namespace bw::game::dungeon_probe {

void ChessProbe_NoEngine() { probe_chess::NoEngine(); }
void ChessProbe_Frame(RoutineFrame& f, int frame) { probe_chess::Frame(f, frame); }

}  // namespace bw::game::dungeon_probe
