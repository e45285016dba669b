#pragma once
// The chess state between script values and a Position: the global Board and Chess_Player and
// the calling board object's check_castle_king, enpassent, King_pos and check_king, read into a
// Position and written back; squares and move lists as the arrays the scripts exchange.

#include "game/core/routine.h"
#include "game/minigames/chess_position.h"

namespace bw::game::chess {

Position LoadPosition(const RoutineFrame& f);
// Writes the squares of Board that differ from before (in place, as the script writes
// Board[x][y]).
void StoreChangedSquares(const Position& before, const Position& after);
void StoreKingPos(const RoutineFrame& f, const Position& p);
void StoreCheckKing(const RoutineFrame& f, const Position& p);
void StoreCastleRights(const RoutineFrame& f, const Position& p);
void StoreEnPassant(const RoutineFrame& f, const Position& p);

// A new [x, y] array.
Value SquareValue(Square s);
// The square an [x, y] value names; a value that is not a square on the board gives (-1, -1).
Square SquareOf(const Value& v);
// [[moves...], [captures...]] as new arrays.
Value MoveListsValue(const MoveLists& lists);
// The value of a side-indexed flag pair [Black, White].
Value FlagPair(bool black, bool white);

}  // namespace bw::game::chess
