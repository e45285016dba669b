#pragma once
// The chess position as plain numbers, and the rules that work on it: candidate moves, the
// attack test, the legality test, legal moves, making a move and the side's status. The chess
// script functions load the board object's state into a Position, run these, and store back
// what changed; perft counts and the benchmark run them directly. Everything here follows the
// game's own rules: a promotion is one move, castling needs only the king's and rook's flags
// and free squares between them, and a game also ends on bare kings.

#include <cstdint>

namespace bw::game::chess {

struct Square {
  int8_t x = -1;  // file, 0 = a
  int8_t y = -1;  // rank index, 0 = rank 1
  bool operator==(const Square&) const = default;
};

inline bool IsOnBoard(int x, int y) { return x >= 0 && x <= 7 && y >= 0 && y <= 7; }
inline int SideIndex(int value) { return value > 0 ? 1 : 0; }
inline int SignOf(int value) { return (value > 0) - (value < 0); }

struct Position {
  int8_t board[8][8] = {};  // [file][rank index]: signed piece codes
  int side = 1;             // 1 White, -1 Black
  // Castling rights: 0 Black king, 1 White king, 2/3 the queen-side rooks, 4/5 the king-side
  // rooks (Black, White).
  bool castle[6] = {true, true, true, true, true, true};
  bool hasEnPassant = false;
  Square enPassant;  // the pawn that has just advanced two squares
  Square kingPos[2] = {{4, 7}, {4, 0}};  // recorded king squares: [0] Black, [1] White
  bool checkKing[2] = {false, false};    // [0] Black in check, [1] White in check

  int At(Square s) const { return board[s.x][s.y]; }
  void Put(Square s, int code) { board[s.x][s.y] = static_cast<int8_t>(code); }
};

// The target squares of one piece, quiet moves and captures apart, in generation order.
struct MoveLists {
  static constexpr int kMaxMoves = 28;    // a queen in the open reaches 27 squares
  static constexpr int kMaxCaptures = 8;  // one per ray or step direction
  Square moves[kMaxMoves];
  Square captures[kMaxCaptures];
  int moveCount = 0;
  int captureCount = 0;
  void AddMove(Square s) { moves[moveCount++] = s; }
  void AddCapture(Square s) { captures[captureCount++] = s; }
};

struct Direction {
  int8_t dx, dy;
};
extern const Direction kRookDirections[4];
extern const Direction kBishopDirections[4];
extern const Direction kQueenDirections[8];

// The start position with White to move and every right kept.
void SetStartPosition(Position* p);

// The candidate moves of the piece on pos by its movement rules alone (castling and en passant
// included); pos holds a piece.
void PossibleMoves(const Position& p, Square pos, MoveLists* out);
// The rays from pos along dirs: the empty squares passed and the enemy piece that ends a ray.
void RayMoves(const Position& p, Square pos, const Direction* dirs, int count, MoveLists* out);
// True when the first piece met from pos along some direction stands on target.
bool RayMeets(const Position& p, Square pos, const Direction* dirs, int count, Square target);
// True when the piece on pos could take something standing on target.
bool Attacks(const Position& p, Square pos, Square target);
// True when moving the piece on from to to leaves its own king unattacked (and, for castling,
// the king is not in check and does not pass over an attacked square). The board is left as it
// was; a stale recorded king square is corrected.
bool ValidateMove(Position& p, Square from, Square to);
// The legal subset of PossibleMoves, in generation order.
void LegalMoves(Position& p, Square pos, MoveLists* out);

// What making a move did.
struct MoveResult {
  bool kingTaken = false;  // the destination held a king: nothing else was changed
  bool capture = false;    // the destination held a piece
  int moveType = 0;        // 1 to an empty square, 2 onto a piece
  int kind = 0;            // kind of the piece moved
};
// Plays from-to with its castling rook, en passant capture and promotion (promotion: the kind
// a promoting pawn becomes), keeps the castling rights, en passant marker and king squares, and
// hands the turn over.
MoveResult PlayMove(Position& p, Square from, Square to, int promotion);

// The side to move's status: sets checkKing (and corrects its recorded king square).
struct SideStatus {
  bool hasMove = false;
  bool bareKings = false;
};
SideStatus VerifySide(Position& p);

// The number of move sequences of the given length from the position (each promotion one move).
uint64_t Perft(const Position& p, int depth);

}  // namespace bw::game::chess
