// Legal moves of one piece (its candidates that leave the own king safe) and the attack test.

#include "game/core/routine.h"
#include "game/minigames/chess_state_values.h"

namespace bw::game::chess_legal_moves {

BW_SCRIPT(get_legal_moves) {
  chess::Position p = chess::LoadPosition(*this);
  const chess::Position before = p;
  const chess::Square pos = chess::SquareOf(Arg(0, Array({0, 0})));
  chess::MoveLists lists;
  if (pos.x >= 0) chess::LegalMoves(p, pos, &lists);
  if (!(p.kingPos[0] == before.kingPos[0]) || !(p.kingPos[1] == before.kingPos[1])) chess::StoreKingPos(*this, p);
  Return(chess::MoveListsValue(lists));
}

BW_SCRIPT(is_possible_moves_captured_king) {
  const chess::Position p = chess::LoadPosition(*this);
  const chess::Square pos = chess::SquareOf(Arg(0, Array({0, 0})));
  const chess::Square target = chess::SquareOf(Arg(1, Array({0, 0})));
  Return(pos.x >= 0 && target.x >= 0 && chess::Attacks(p, pos, target));
}

}  // namespace bw::game::chess_legal_moves
