// The chess board object: the player plays White with a cursor over the board, the engine plays
// Black (chess_engine_exchange.cpp), and "item" asks whether to resign or start a new game.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::chess_board {

using asset::oTavin;

// Runs a chess game one step at a time. A step first deals with the question box, which stops all
// play while it is open, then takes either the player's cursor input or the engine's move,
// depending on whose turn `Chess_Player` gives, and last checks the position and plays one sound
// if a move was made. `Status` is 0 while a game is on, and `MoveType` tells the end of the step
// whether a move happened in it.
BW_VAR(StockfishProcess);
BW_VAR(StockfishStr_Win);
BW_VAR(StockfishStr_Lose);
BW_VAR(StockfishStr_Draw);
BW_VAR(StockfishStr_Start);
BW_VAR(StockfishStr);
BW_VAR(AllowAIMove);
BW_VAR(DB_Started);
BW_VAR(AIWindowW);
BW_VAR(AIWindowX);
BW_VAR(AIWindowY);
BW_VAR(Status);
BW_VAR(MoveType);
BW_VAR(Chess_Player);
BW_VAR(Board);
BW_VAR(SelectionX);
BW_VAR(SelectionY);
BW_VAR(piece_selected);
BW_VAR(array_can_move);
BW_VAR(array_can_capture);
BW_VAR(check_king);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(Msg);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(UpdateState);
BW_FUNCTION(Board_Reset);
BW_FUNCTION(get_legal_moves);
BW_FUNCTION(array_equals_);
BW_FUNCTION(array_find);
BW_FUNCTION(move);
BW_FUNCTION(VerifyChecks);
BW_FUNCTION(Chess_EngineMove);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(sign);

constexpr int kStateVideoGame = 28;

namespace {
// Runs `UpdateState` with each hero instance as the caller, and does nothing if there is none.
void HoldHero(RoutineFrame& f) {
  for (With w(f, Value(oTavin)); w.Next();) f.Call(UpdateState, kStateVideoGame);
}
void PlaySound(RoutineFrame& f, int32_t sound) { f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, sound), 1, false); }
}  // namespace

BW_OBJECT_EVENT(oChessBoard, Create, 0) {
  HoldHero(*this);
  Self(StockfishProcess) = 0;
  Self(StockfishStr_Win) = "Checkmate! Good game!";
  Self(StockfishStr_Lose) = "You are a chess master!";
  Self(StockfishStr_Draw) = "It's a draw! Good Game!";
  Self(StockfishStr_Start) = "Your move. Good luck!";
  Self(AllowAIMove) = true;
  Self(DB_Started) = false;
  Call(Board_Reset, "");
  // The window is 26 wider than the board and centred over it, so its width must be set before its
  // position: a board 100 wide gives a width of 126 and a left edge 13 to the left of the board's.
  Self(AIWindowW) = Self(sprite_width).Get() + Value(26);
  Self(AIWindowX) = Self(x).Get() + (Self(sprite_width).Get() - Self(AIWindowW).Get()) / Value(2);
  Self(AIWindowY) = Self(y).Get() - Value(36);
}

// Lets Step call the engine again on Black's turn; until this flag is set, that turn passes
// without a call.
BW_OBJECT_EVENT(oChessBoard, Alarm, 0) { Self(AllowAIMove) = true; }

BW_OBJECT_EVENT(oChessBoard, Step, 0) {
  // `DB_Started` keeps a second box from being opened while an answer is awaited.
  if (!Self(DB_Started).Truthy() && Call(input_check_pressed, "item").Truthy()) {
    const Value request = NewStruct();
    if (Self(Status).Get() == Value(0)) {
      Member(request, Msg) = "Resign?";
      Call(instance_create_layer, 0, 0, "System", Value::Asset(ASSET_OBJECT, asset::oDialogueBox_Chess), request);
    } else if (Self(Status).Get() == Value(1)) {
      Member(request, Msg) = "New Game?";
      Call(instance_create_layer, 0, 0, "System", Value::Asset(ASSET_OBJECT, asset::oDialogueBox_Chess), request);
    }
    Self(DB_Started) = true;
  }
  if (Self(DB_Started).Truthy()) {
    // While the box exists the step ends here, so neither the cursor nor the engine moves. The
    // exit code is read only once the box is gone.
    if (Call(instance_exists, Global(DB_Inst).Get()).Truthy()) return;
    // Codes 0 and 2 both put the hero back into the video game state, and 2 also starts a new
    // game; 1 closes the board.
    const Value code = Global(DB_ExitCode).Get();
    if (code == Value(0)) {
      HoldHero(*this);
    } else if (code == Value(1)) {
      Call(instance_destroy);
    } else if (code == Value(2)) {
      HoldHero(*this);
      Call(Board_Reset);
    }
    Self(DB_Started) = false;
  }
  // Once a game is over, only the question box above still responds.
  if (Self(Status).Get() != Value(0)) return;
  // Cleared in every step of a running game, so a value other than 0 further down means that a
  // move was made in this very step.
  Self(MoveType) = 0;
  const Value player = Global(Chess_Player).Get();
  if (player == Value(1)) {
    if (Call(input_check_pressed, "left").Truthy()) {
      Self(SelectionX) -= 1;
      // Wraps from the left edge to the right: 0 - 1 = -1, and adding 8 gives 7. A remainder alone
      // would leave -1 negative, which is why only the increasing directions use one.
      if (Self(SelectionX).Real() < 0) Self(SelectionX) += 8;
    }
    if (Call(input_check_pressed, "right").Truthy()) Self(SelectionX) = (Self(SelectionX).Get() + Value(1)) % Value(8);
    if (Call(input_check_pressed, "up").Truthy()) {
      Self(SelectionY) -= 1;
      if (Self(SelectionY).Real() < 0) Self(SelectionY) += 8;
    }
    if (Call(input_check_pressed, "down").Truthy()) Self(SelectionY) = (Self(SelectionY).Get() + Value(1)) % Value(8);
    if (Call(input_check_pressed, "action").Truthy() || Call(input_check_pressed, "sword").Truthy()) {
      // The cursor's row counts the other way from the board's second index, so row 7 becomes 0
      // and row 0 becomes 7.
      const Value s = Array({Self(SelectionX).Get(), Value(7) - Self(SelectionY).Get()});
      const Value code = Global(Board).Get()[s[0].Int()][s[1].Int()];
      // The sign of a square's code is its side, and 0 belongs to neither. Pressing another piece
      // of one's own selects it, even when one is already selected. An empty square, an enemy
      // piece or the selected piece itself goes to the other branch and is tried as a target.
      if (Call(sign, code) == player && !Call(array_equals_, s, Self(piece_selected).Get()).Truthy()) {
        const Value lists = Call(get_legal_moves, s);
        Self(array_can_move) = lists[0];
        Self(array_can_capture) = lists[1];
        Self(piece_selected) = s;
      } else {
        if (Call(array_find, Self(array_can_move).Get(), s).Truthy() ||
            Call(array_find, Self(array_can_capture).Get(), s).Truthy()) {
          Call(move, Self(piece_selected).Get(), s);
          Self(StockfishStr) = "";
        } else {
          PlaySound(*this, asset::sndChessRefuse);
        }
        // The selection and both lists are cleared together, after a refused target as well as
        // after a move, so the next press starts with nothing selected.
        Self(array_can_move) = Array({});
        Self(array_can_capture) = Array({});
        Self(piece_selected) = Array({});
      }
    }
  } else if (player == Value(-1)) {
    if (Self(AllowAIMove).Truthy()) Call(Chess_EngineMove);
  }
  // A game that ended without a move in this step (the engine failed and the board closed) is
  // not tested again.
  if (Self(Status).Get() != Value(0) && Self(MoveType).Get() == Value(0)) return;
  // Has to come before the sounds, which are chosen from `check_king` and `Status`. `Status` was 0
  // when play began in this step, so a 1 found below belongs to the move just made.
  Call(VerifyChecks);
  if (Self(MoveType).Get() != Value(0)) {
    const Value checks = Self(check_king).Get();
    // One sound per move, the first that fits: the end of the game goes before a capture, and a
    // capture before a check, so a capture that also gives check sounds like a capture.
    if (Self(Status).Get() == Value(1))
      PlaySound(*this, asset::sndChessGameOver);
    else if (Self(MoveType).Get() == Value(2))
      PlaySound(*this, asset::sndChessCapture);
    else if (checks[0].Truthy() || checks[1].Truthy())
      PlaySound(*this, asset::sndChessCheck);
    else
      PlaySound(*this, asset::sndChessMove);
  }
}

}  // namespace bw::game::chess_board
