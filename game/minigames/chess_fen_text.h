#pragma once
// A chess position as one line of FEN text: the six fields written from a Position, and a line
// read back into one. The reader trusts its input (only the game's own callers reach it), but
// whatever the text, the board stays eight files of eight squares with codes from -6 to 6.

#include <string>
#include <string_view>

#include "game/minigames/chess_position.h"

namespace bw::game::chess {

// The line for the position with the half-move clock text and full-move number given.
std::string WriteFen(const Position& p, std::string_view halfMove, int fullMove);

struct FenFields {
  std::string placement, side, castling = "-", enPassant = "-";
  bool hasHalfMove = false;
  std::string halfMove;  // the fifth field as written
};
// Cuts a line into its fields (at spaces); false when it has fewer than two.
bool SplitFen(std::string_view line, FenFields* out);
// Sets the board, side, castling rights and en passant marker of p from the fields; the king
// squares and check flags are left as they were.
void ApplyFen(const FenFields& fields, Position* p);

}  // namespace bw::game::chess
