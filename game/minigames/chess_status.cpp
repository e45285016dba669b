// Whether one move leaves the mover's king safe, and the side to move's status after each step:
// check, checkmate, stalemate and bare kings, with the texts the board shows.

#include "game/core/routine.h"
#include "game/minigames/chess_state_values.h"

namespace bw::game::chess_status {

BW_VAR(Status);
BW_VAR(StockfishStr);
BW_VAR(StockfishStr_Win);
BW_VAR(StockfishStr_Lose);
BW_VAR(StockfishStr_Draw);

BW_SCRIPT(_validate_move) {
  chess::Position p = chess::LoadPosition(*this);
  const chess::Position before = p;
  const chess::Square from = chess::SquareOf(Arg(0));
  const chess::Square to = chess::SquareOf(Arg(1));
  if (from.x < 0 || to.x < 0 || p.At(from) == 0) {
    Return(false);
    return;
  }
  const bool legal = chess::ValidateMove(p, from, to);
  if (!(p.kingPos[0] == before.kingPos[0]) || !(p.kingPos[1] == before.kingPos[1])) chess::StoreKingPos(*this, p);
  Return(legal);
}

BW_SCRIPT(VerifyChecks) {
  chess::Position p = chess::LoadPosition(*this);
  const chess::Position before = p;
  const chess::SideStatus status = chess::VerifySide(p);
  chess::StoreCheckKing(*this, p);
  if (!(p.kingPos[0] == before.kingPos[0]) || !(p.kingPos[1] == before.kingPos[1])) chess::StoreKingPos(*this, p);
  if (status.hasMove) {
    if (p.checkKing[1]) Self(StockfishStr) = "Check!";
    return;
  }
  Self(Status) = int64_t{1};
  if (p.checkKing[1])
    Self(StockfishStr) = Self(StockfishStr_Win).Get();
  else if (p.checkKing[0])
    Self(StockfishStr) = Self(StockfishStr_Lose).Get();
  else
    Self(StockfishStr) = Self(StockfishStr_Draw).Get();
}

}  // namespace bw::game::chess_status
