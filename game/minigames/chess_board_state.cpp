// The chess rules' state: the script asset that publishes the rule functions, the reset to a new
// game, and the small square and list helpers the rules share.

#include "game/core/routine.h"
#include "game/minigames/chess_state_values.h"

namespace bw::game::chess_board_state {

using chess::SquareValue;

BW_VAR(Board);
BW_VAR(Chess_Player);
BW_VAR(Status);
BW_VAR(StockfishStr);
BW_VAR(StockfishStr_Start);
BW_VAR(SelectionX);
BW_VAR(SelectionY);
BW_VAR(FromSquare);
BW_VAR(ToSquare);
BW_VAR(HalfMove);
BW_VAR(PromotePiece);
BW_VAR(check_castle_king);
BW_VAR(King_pos);
BW_VAR(check_king);
BW_VAR(moved_arr);
BW_VAR(enpassent);
BW_VAR(array_can_move);
BW_VAR(array_can_capture);
BW_VAR(piece_selected);
BW_VAR(MoveType);

BW_FUNCTION(Board_Reset);
BW_FUNCTION(is_on_board);
BW_FUNCTION(get_position_king);
BW_FUNCTION(move);
BW_FUNCTION(get_legal_moves);
BW_FUNCTION(_validate_move);
BW_FUNCTION(VerifyChecks);
BW_FUNCTION(BoardToFen);
BW_FUNCTION(FenToBoard);
BW_FUNCTION(PromoteStrToPiece);
BW_FUNCTION(generate_moves);
BW_FUNCTION(get_possible_moves);
BW_FUNCTION(generate_moves_captured_only);
BW_FUNCTION(is_possible_moves_captured_king);
BW_FUNCTION(array_find);
BW_FUNCTION(array_equals_);
BW_FUNCTION(explode);
BW_FUNCTION(array_length);
BW_FUNCTION(array_equals);
BW_FUNCTION(is_array);
BW_FUNCTION(string_pos);
BW_FUNCTION(string_count);
BW_FUNCTION(string_copy);
BW_FUNCTION(string_delete);
BW_FUNCTION(string_length);

// The global variables that hold the rule functions as function values.
BW_VAR_AS(Board_Reset_var, "Board_Reset");
BW_VAR_AS(is_on_board_var, "is_on_board");
BW_VAR_AS(get_position_king_var, "get_position_king");
BW_VAR_AS(move_var, "move");
BW_VAR_AS(get_legal_moves_var, "get_legal_moves");
BW_VAR_AS(_validate_move_var, "_validate_move");
BW_VAR_AS(VerifyChecks_var, "VerifyChecks");
BW_VAR_AS(BoardToFen_var, "BoardToFen");
BW_VAR_AS(FenToBoard_var, "FenToBoard");
BW_VAR_AS(PromoteStrToPiece_var, "PromoteStrToPiece");
BW_VAR_AS(generate_moves_var, "generate_moves");
BW_VAR_AS(get_possible_moves_var, "get_possible_moves");
BW_VAR_AS(generate_moves_captured_only_var, "generate_moves_captured_only");
BW_VAR_AS(is_possible_moves_captured_king_var, "is_possible_moves_captured_king");
BW_VAR_AS(array_find_var, "array_find");
BW_VAR_AS(array_equals__var, "array_equals_");
BW_VAR_AS(explode_var, "explode");

// Stores the function value of each rule in the global variable of the same name. The _var
// identifiers keep the variable apart from the function in C++, while the string they are declared
// with is the function's own name.
BW_GLOBAL_SCRIPT(__Chess) {
  Global(Board_Reset_var) = FunctionValue(Board_Reset);
  Global(is_on_board_var) = FunctionValue(is_on_board);
  Global(get_position_king_var) = FunctionValue(get_position_king);
  Global(move_var) = FunctionValue(move);
  Global(get_legal_moves_var) = FunctionValue(get_legal_moves);
  Global(_validate_move_var) = FunctionValue(_validate_move);
  Global(VerifyChecks_var) = FunctionValue(VerifyChecks);
  Global(BoardToFen_var) = FunctionValue(BoardToFen);
  Global(FenToBoard_var) = FunctionValue(FenToBoard);
  Global(PromoteStrToPiece_var) = FunctionValue(PromoteStrToPiece);
  Global(generate_moves_var) = FunctionValue(generate_moves);
  Global(get_possible_moves_var) = FunctionValue(get_possible_moves);
  Global(generate_moves_captured_only_var) = FunctionValue(generate_moves_captured_only);
  Global(is_possible_moves_captured_king_var) = FunctionValue(is_possible_moves_captured_king);
  Global(array_find_var) = FunctionValue(array_find);
  Global(array_equals__var) = FunctionValue(array_equals_);
  Global(explode_var) = FunctionValue(explode);
}

// Starts a game from the FEN text in the first argument, or from the usual starting position when
// it is left out or empty. All of the state is reset before any piece is placed, so both ways
// begin from the same values.
BW_SCRIPT(Board_Reset) {
  Value fen = Arg(0, Value(""));
  Self(Status) = 0;
  Self(StockfishStr) = Self(StockfishStr_Start).Get();
  // The cursor's row counts from the top, so column 4 and row 6 is e2, the pawn in front of
  // White's king.
  Self(SelectionX) = 4;
  Self(SelectionY) = 6;
  // {-1, -1} is off the board and stands for "no move yet", so the drawing code finds no square to
  // mark.
  Self(FromSquare) = Array({-1, -1});
  Self(ToSquare) = Array({-1, -1});
  Self(HalfMove) = 0;
  Self(PromotePiece) = "";
  Self(check_castle_king) = Array({true, true, true, true, true, true});
  // Entry 0 is Black's king on e8 and entry 1 White's on e1. They agree with the back ranks placed
  // below and have to change with them.
  Self(King_pos) = Array({Array({4, 7}), Array({4, 0})});
  Self(check_king) = Array({false, false});
  Self(moved_arr) = Array({});
  Self(enpassent) = Array({});
  Self(array_can_move) = Array({});
  Self(array_can_capture) = Array({});
  Self(piece_selected) = Array({});
  Self(MoveType) = 0;
  Global(Chess_Player) = 1;
  Value board = Array({});
  // The board is indexed by file first and rank second. Each file gets an array of its own, so
  // writing one square leaves the other files alone.
  for (int x = 0; x < 8; ++x) board.Set(x, Array({0, 0, 0, 0, 0, 0, 0, 0}));
  Global(Board) = board;
  if (fen != Value("")) {
    Call(FenToBoard, fen);
    // Without this return the usual pieces would be written over the position just read.
    return;
  }
  // The codes follow the back rank from a to h: 2 rook, 3 knight, 4 bishop, 5 queen, 6 king, with
  // 1 for a pawn. The sign is the side, positive for White, so Black's queen on d8 is Board[3][7]
  // = -5.
  static const int kBackRank[8] = {2, 3, 4, 5, 6, 4, 3, 2};
  for (int x = 0; x < 8; ++x) {
    Global(Board)[x][1] = 1;
    Global(Board)[x][6] = -1;
  }
  for (int x = 0; x < 8; ++x) Global(Board)[x][7] = -kBackRank[x];
  for (int x = 0; x < 8; ++x) Global(Board)[x][0] = kBackRank[x];
}

// Both ends are included, so 0 and 7 are on the board, while the "no move" square {-1, -1} is not.
BW_SCRIPT(is_on_board) {
  const double x = Arg(0).Real(), y = Arg(1).Real();
  Return(x >= 0 && x <= 7 && y >= 0 && y <= 7);
}

// Scans the board itself, rank by rank from White's side, and does not use King_pos. The code is
// signed: 6 finds White's king, -6 Black's. A board without that piece gives an empty Value, so a
// caller must be ready for a result that is no square.
BW_SCRIPT(get_position_king) {
  const Value code = Arg(0);
  const Value board = Global(Board).Get();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (board[x][y] == code) {
        Return(Array({x, y}));
        // Return only sets the result. Without leaving here, the loop would go on and the last
        // line would replace the square found.
        return;
      }
  Return(Value());
}

// Tells whether a list holds an item, comparing contents through array_equals_, and gives true or
// false, not an index. A list that is empty or no array at all holds nothing. The engine's move is
// checked against the legal moves this way.
BW_SCRIPT(array_find) {
  const Value list = Arg(0, Array({Array({-1, -1})}));
  const Value item = Arg(1, Array({-1, -1}));
  const int n = Call(is_array, list).Truthy() ? Call(array_length, list).Int() : 0;
  for (int i = 0; i < n; ++i)
    if (Call(array_equals_, list[i], item).Truthy()) {
      Return(true);
      return;
    }
  Return(false);
}

BW_SCRIPT(array_equals_) {
  const Value a = Arg(0, Array({-1, -1}));
  const Value b = Arg(1, Array({-1, -1}));
  const int na = Call(is_array, a).Truthy() ? Call(array_length, a).Int() : 0;
  const int nb = Call(is_array, b).Truthy() ? Call(array_length, b).Int() : 0;
  // Two squares are the common case and are compared directly, file with file and rank with rank.
  if (na == 2 && nb == 2) {
    Return(a[0] == b[0] && a[1] == b[1]);
    return;
  }
  // A value that is no array counts as length 0, so a square compared with a plain number ends
  // here as unequal.
  if (na != nb) {
    Return(false);
    return;
  }
  Return(Call(array_equals, a, b));
}

// Splits a text at each delimiter into an array. For "a b" and a blank, rest starts as "a b " and
// the two passes take "a" and then "b".
BW_SCRIPT(explode) {
  const Value delimiter = Arg(0);
  const Value text = Arg(1);
  Value result = Array({});
  // The added delimiter closes the last piece as well, so every piece ends the same way and
  // counting delimiters counts the pieces.
  Value rest = text + delimiter;
  const Value len = Call(string_length, delimiter);
  int i = 0;
  if (Call(string_pos, delimiter, text).Real() > 0) {
    const int count = Call(string_count, delimiter, rest).Int();
    for (int pass = 0; pass < count; ++pass) {
      // string_pos counts from 1, so one less is the length of the piece: a delimiter at position
      // 3 leaves 2 characters to copy. The deletion then removes the piece and its delimiter
      // together.
      const Value p = Call(string_pos, delimiter, rest) - Value(1);
      const Value piece = Call(string_copy, rest, 1, p);
      if (piece != Value("")) {
        result.Set(i, piece);
        rest = Call(string_delete, rest, 1, p + len);
        ++i;
      }
    }
  } else if (text != Value("")) {
    // Without a delimiter the whole text is the single piece, and an empty text gives an empty
    // array.
    result.Set(0, text);
  }
  Return(result);
}

}  // namespace bw::game::chess_board_state
