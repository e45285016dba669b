// The candidate moves of one piece by its movement rules: king steps and castling, knight
// jumps, pawn steps with the double step and en passant, and the rays of rooks, bishops and
// queens. Whether a move leaves the own king attacked is the legal-move filter's question.

#include <algorithm>

#include "game/core/routine.h"
#include "game/minigames/chess_state_values.h"

namespace bw::game::chess_move_generation {

using chess::Direction;

BW_FUNCTION(array_length);

namespace {
// The directions of a script's list of [dx, dy] pairs (at most eight are used).
int DirectionsOf(RoutineFrame& f, const Value& list, Direction* out) {
  const int n = std::min(8, f.Call(array_length, list).Int());
  for (int i = 0; i < n; ++i)
    out[i] = {static_cast<int8_t>(list[i][0].Int()), static_cast<int8_t>(list[i][1].Int())};
  return n;
}
}  // namespace

BW_SCRIPT(get_possible_moves) {
  const chess::Position p = chess::LoadPosition(*this);
  const chess::Square pos = chess::SquareOf(Arg(0, Array({0, 0})));
  chess::MoveLists lists;
  if (pos.x >= 0) chess::PossibleMoves(p, pos, &lists);
  Return(chess::MoveListsValue(lists));
}

BW_SCRIPT(generate_moves) {
  const chess::Position p = chess::LoadPosition(*this);
  const chess::Square pos = chess::SquareOf(Arg(0));
  Direction dirs[8];
  const int n = DirectionsOf(*this, Arg(1), dirs);
  chess::MoveLists lists;
  if (pos.x >= 0) chess::RayMoves(p, pos, dirs, n, &lists);
  Return(chess::MoveListsValue(lists));
}

BW_SCRIPT(generate_moves_captured_only) {
  const chess::Position p = chess::LoadPosition(*this);
  const chess::Square pos = chess::SquareOf(Arg(0));
  Direction dirs[8];
  const int n = DirectionsOf(*this, Arg(1), dirs);
  const chess::Square target = chess::SquareOf(Arg(2));
  Return(pos.x >= 0 && chess::RayMeets(p, pos, dirs, n, target));
}

}  // namespace bw::game::chess_move_generation
