/*
 * Works out chess moves on a Position held as signed piece codes. PossibleMoves collects
 * candidates by piece kind, LegalMoves passes each through ValidateMove, which tries the move on
 * the board itself and undoes it, and PlayMove carries one out for good without asking whether it
 * is legal. Attack tests look from the attacker's square towards a target. ValidateMove reads
 * checkKing for castling, so the flags must be current first; VerifySide and Perft refresh them
 * before generating moves.
 */
#include "game/minigames/chess_position.h"

#include <cstdlib>
#include <initializer_list>

namespace bw::game::chess {

const Direction kRookDirections[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
const Direction kBishopDirections[4] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
const Direction kQueenDirections[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};

namespace {

constexpr int8_t kKnightOffsets[4] = {-2, -1, 1, 2};

// Castling right i watches this square for this code (the king flags 0 and 1, then the rooks).
Square CastleHome(int i) { return {static_cast<int8_t>(i < 2 ? 4 : i < 4 ? 0 : 7), static_cast<int8_t>(i % 2 == 0 ? 7 : 0)}; }
// Odd indexes are White: 3 gives code 2 on a1, 4 gives code -2 on h8.
int CastleCode(int i) { return (i < 2 ? 6 : 2) * (i % 2 == 1 ? 1 : -1); }

// The first square holding code, rank by rank from rank 1 and file a within a rank.
bool FindPiece(const Position& p, int code, Square* out) {
  for (int8_t y = 0; y < 8; ++y)
    for (int8_t x = 0; x < 8; ++x)
      if (p.board[x][y] == code) {
        *out = {x, y};
        return true;
      }
  return false;
}

// The side's king square, the recorded one brought up to date when it no longer holds the king.
bool KingSquare(Position& p, int sign, Square* out) {
  const int s = SideIndex(sign);
  Square king = p.kingPos[s];
  // ApplyFen leaves kingPos alone, so the record can be stale after a line is read; the board
  // decides.
  if (!IsOnBoard(king.x, king.y) || p.At(king) != 6 * sign) {
    if (!FindPiece(p, 6 * sign, &king)) return false;
    p.kingPos[s] = king;
  }
  *out = king;
  return true;
}

// True when a piece of the given sign attacks target.
bool AttackedBy(const Position& p, int sign, Square target) {
  for (int8_t y = 0; y < 8; ++y)
    for (int8_t x = 0; x < 8; ++x)
      if (SignOf(p.board[x][y]) == sign && Attacks(p, {x, y}, target)) return true;
  return false;
}

void StepMoves(const Position& p, Square pos, int code, int dx, int dy, MoveLists* out) {
  const int tx = pos.x + dx, ty = pos.y + dy;
  if (!IsOnBoard(tx, ty)) return;
  const Square t{static_cast<int8_t>(tx), static_cast<int8_t>(ty)};
  const int there = p.At(t);
  if (there == 0)
    out->AddMove(t);
  else if (SignOf(there) == -SignOf(code))
    out->AddCapture(t);
}

void KingMoves(const Position& p, Square pos, int code, MoveLists* out) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx != 0 || dy != 0) StepMoves(p, pos, code, dx, dy, out);
  const int s = SideIndex(code);
  if (!p.castle[s]) return;
  const int8_t home = code > 0 ? 0 : 7;
  for (int r : {0, 7}) {
    // For White s is 1, so the a-file rook reads flag 3 and the h-file rook flag 5. Attacked
    // squares are left to ValidateMove.
    if (!p.castle[(r == 0 ? 2 : 4) + s] || pos.x != 4 || pos.y != home) continue;
    bool clear = true;
    for (int x = r == 0 ? 1 : 6; x != pos.x; x += r == 0 ? 1 : -1)
      if (p.board[x][home] != 0) clear = false;
    if (clear) out->AddMove({static_cast<int8_t>(pos.x - 2 * SignOf(pos.x - r)), pos.y});
  }
}

void KnightMoves(const Position& p, Square pos, int code, MoveLists* out) {
  for (int8_t a : kKnightOffsets)
    for (int8_t b : kKnightOffsets)
      if (std::abs(a) != std::abs(b)) StepMoves(p, pos, code, a, b, out);
}

void PawnMoves(const Position& p, Square pos, int code, MoveLists* out) {
  const int f = code > 0 ? 1 : -1;
  const int ty = pos.y + f;
  if (IsOnBoard(pos.x, ty) && p.board[pos.x][ty] == 0) {
    // The double step sits inside this test because a pawn cannot jump over a piece on the square
    // ahead.
    out->AddMove({pos.x, static_cast<int8_t>(ty)});
    // The double step: the square two ahead is on the board from the start rank.
    if (pos.y == (code < 0 ? 6 : 1) && p.board[pos.x][pos.y + 2 * f] == 0)
      out->AddMove({pos.x, static_cast<int8_t>(pos.y + 2 * f)});
  }
  for (int dx : {-1, 1}) {
    const int tx = pos.x + dx;
    if (!IsOnBoard(tx, ty)) continue;
    const Square t{static_cast<int8_t>(tx), static_cast<int8_t>(ty)};
    // An empty square has sign 0 and so fails the capture test. En passant then looks at the
    // square beside the pawn: from e5 to d6 the marker must be d5.
    if (SignOf(p.At(t)) == -SignOf(code))
      out->AddCapture(t);
    else if (p.hasEnPassant && p.enPassant == Square{t.x, pos.y})
      out->AddCapture(t);
  }
}

}  // namespace

void SetStartPosition(Position* p) {
  *p = Position{};
  static const int8_t kBackRank[8] = {2, 3, 4, 5, 6, 4, 3, 2};
  for (int x = 0; x < 8; ++x) {
    p->board[x][1] = 1;
    p->board[x][6] = -1;
    p->board[x][0] = kBackRank[x];
    p->board[x][7] = static_cast<int8_t>(-kBackRank[x]);
  }
}

void RayMoves(const Position& p, Square pos, const Direction* dirs, int count, MoveLists* out) {
  const int own = SignOf(p.At(pos));
  for (int i = 0; i < count; ++i) {
    int x = pos.x + dirs[i].dx, y = pos.y + dirs[i].dy;
    while (IsOnBoard(x, y) && p.board[x][y] == 0) {
      out->AddMove({static_cast<int8_t>(x), static_cast<int8_t>(y)});
      x += dirs[i].dx;
      y += dirs[i].dy;
    }
    if (IsOnBoard(x, y) && SignOf(p.board[x][y]) != own) out->AddCapture({static_cast<int8_t>(x), static_cast<int8_t>(y)});
  }
}

bool RayMeets(const Position& p, Square pos, const Direction* dirs, int count, Square target) {
  for (int i = 0; i < count; ++i) {
    int x = pos.x + dirs[i].dx, y = pos.y + dirs[i].dy;
    while (IsOnBoard(x, y) && p.board[x][y] == 0) {
      x += dirs[i].dx;
      y += dirs[i].dy;
    }
    // Only an occupied square can be met, as the ray runs over empty ones; the king tests
    // therefore need the king already standing on target.
    if (IsOnBoard(x, y) && x == target.x && y == target.y) return true;
  }
  return false;
}

void PossibleMoves(const Position& p, Square pos, MoveLists* out) {
  *out = MoveLists{};
  const int code = p.At(pos);
  switch (std::abs(code)) {
    case 6: KingMoves(p, pos, code, out); break;
    case 2: RayMoves(p, pos, kRookDirections, 4, out); break;
    case 3: KnightMoves(p, pos, code, out); break;
    case 5: RayMoves(p, pos, kQueenDirections, 8, out); break;
    case 4: RayMoves(p, pos, kBishopDirections, 4, out); break;
    default: PawnMoves(p, pos, code, out); break;
  }
}

bool Attacks(const Position& p, Square pos, Square target) {
  const int code = p.At(pos);
  const int dx = target.x - pos.x, dy = target.y - pos.y;
  switch (std::abs(code)) {
    case 6: return !(pos == target) && std::abs(dx) <= 1 && std::abs(dy) <= 1;
    case 2: return RayMeets(p, pos, kRookDirections, 4, target);
    case 3: return (std::abs(dx) == 1 && std::abs(dy) == 2) || (std::abs(dx) == 2 && std::abs(dy) == 1);
    case 5: return RayMeets(p, pos, kQueenDirections, 8, target);
    case 4: return RayMeets(p, pos, kBishopDirections, 4, target);
    // Pawn codes 1 and -1 equal their forward step, so dy == code checks the direction as well: a
    // black pawn on e5 attacks d4 and f4.
    default: return dy == code && (dx == -1 || dx == 1);
  }
}

bool ValidateMove(Position& p, Square from, Square to) {
  const int piece = p.At(from);
  const int type = std::abs(piece);
  const int target = p.At(to);
  const int s = SideIndex(piece);
  const Square passedPawn{to.x, from.y};
  int enPassantCapture = 0;
  p.Put(from, 0);
  p.Put(to, piece);
  // The captured pawn must leave the board before the attack test, since its removal can open a
  // line to the king.
  if (type == 1 && p.hasEnPassant && p.enPassant == passedPawn) {
    enPassantCapture = p.At(passedPawn);
    p.Put(passedPawn, 0);
  }
  auto restore = [&] {
    p.Put(from, piece);
    p.Put(to, target);
    if (enPassantCapture != 0) p.Put(passedPawn, enPassantCapture);
  };
  bool haveKing = true;
  Square king = p.kingPos[s];
  if (type == 6) {
    if (std::abs(to.x - from.x) == 2) {
      // Castling: not out of check, and not across an attacked square.
      const Square passed{static_cast<int8_t>((from.x + to.x) / 2), to.y};
      // The king already stands on its target here, so the inner call moves it back to the middle
      // square, file 5 for e1 to g1, and tests that. That step is one file long, so the recursion
      // ends there. It also puts the king back on the target for the test below.
      if (p.checkKing[s] || !ValidateMove(p, to, passed)) {
        restore();
        return false;
      }
    }
    king = to;
  } else {
    haveKing = KingSquare(p, SignOf(piece), &king);
  }
  // A side without a king has nothing to leave attacked, so its moves all pass. The test has to
  // run before restore puts the old board back.
  const bool safe = !haveKing || !AttackedBy(p, -SignOf(piece), king);
  restore();
  return safe;
}

void LegalMoves(Position& p, Square pos, MoveLists* out) {
  MoveLists all;
  PossibleMoves(p, pos, &all);
  *out = MoveLists{};
  for (int i = 0; i < all.moveCount; ++i)
    if (ValidateMove(p, pos, all.moves[i])) out->AddMove(all.moves[i]);
  for (int i = 0; i < all.captureCount; ++i)
    if (ValidateMove(p, pos, all.captures[i])) out->AddCapture(all.captures[i]);
}

MoveResult PlayMove(Position& p, Square from, Square to, int promotion) {
  MoveResult r;
  const int piece = p.At(from);
  r.kind = std::abs(piece);
  if (p.At(to) != 0) {
    r.capture = true;
    if (std::abs(p.At(to)) == 6) {
      r.kingTaken = true;
      return r;
    }
  }
  if (r.kind == 6) {
    if (p.castle[SideIndex(piece)] && std::abs(to.x - from.x) == 2) {
      const int8_t rookFrom = to.x == 2 ? 0 : 7;
      const int8_t rookTo = to.x == 2 ? 3 : 5;
      const int rook = p.board[rookFrom][from.y];
      p.board[rookFrom][from.y] = 0;
      p.board[rookTo][from.y] = static_cast<int8_t>(rook);
    }
    p.kingPos[SideIndex(piece)] = to;
  } else if (r.kind == 1 && p.hasEnPassant && p.enPassant == Square{to.x, from.y}) {
    p.board[to.x][from.y] = 0;
  }
  // Read before the piece lands on to. An en passant capture gives 1, because its destination was
  // empty.
  r.moveType = p.At(to) == 0 ? 1 : 2;
  p.Put(from, 0);
  p.Put(to, piece);
  // Cleared only after the en passant check above has used it, so the marker lasts for one reply.
  p.hasEnPassant = false;
  if (r.kind == 1) {
    if (to.y == 0 || to.y == 7)
      p.Put(to, promotion * SignOf(piece));
    else if (std::abs(to.y - from.y) == 2) {
      p.hasEnPassant = true;
      p.enPassant = to;
    }
  }
  // Comparing home squares covers a king or rook that moved and a rook that was captured alike:
  // when a black bishop takes on h1, that square holds -4 instead of 2 and right 5 goes. A lost
  // right is never set again here.
  for (int i = 0; i < 6; ++i)
    if (p.castle[i] && p.At(CastleHome(i)) != CastleCode(i)) p.castle[i] = false;
  p.side = -p.side;
  return r;
}

SideStatus VerifySide(Position& p) {
  SideStatus status;
  const int s = SideIndex(p.side);
  p.checkKing[0] = p.checkKing[1] = false;
  Square king;
  // Must come before LegalMoves, which refuses castling through checkKing.
  if (KingSquare(p, p.side, &king) && AttackedBy(p, -p.side, king)) p.checkKing[s] = true;
  MoveLists lists;
  for (int8_t y = 0; y < 8 && !status.hasMove; ++y)
    for (int8_t x = 0; x < 8 && !status.hasMove; ++x)
      if (SignOf(p.board[x][y]) == p.side) {
        LegalMoves(p, {x, y}, &lists);
        status.hasMove = lists.moveCount > 0 || lists.captureCount > 0;
      }
  // With no move left bareKings stays false, and checkKing alone separates mate from stalemate.
  if (status.hasMove) {
    int occupied = 0;
    for (int y = 0; y < 8 && occupied <= 2; ++y)
      for (int x = 0; x < 8 && occupied <= 2; ++x) occupied += p.board[x][y] != 0;
    if (occupied == 2) {
      status.bareKings = true;
      status.hasMove = false;
    }
  }
  return status;
}

uint64_t Perft(const Position& start, int depth) {
  if (depth <= 0) return 1;
  Position p = start;
  const int s = SideIndex(p.side);
  // PlayMove does not update checkKing, so each position works it out afresh before castling is
  // judged.
  p.checkKing[0] = p.checkKing[1] = false;
  Square king;
  if (KingSquare(p, p.side, &king) && AttackedBy(p, -p.side, king)) p.checkKing[s] = true;
  uint64_t total = 0;
  MoveLists lists;
  for (int8_t y = 0; y < 8; ++y)
    for (int8_t x = 0; x < 8; ++x) {
      if (SignOf(p.board[x][y]) != p.side) continue;
      LegalMoves(p, {x, y}, &lists);
      if (depth == 1) {
        // At the last level each move would add exactly 1, so the list lengths are added without
        // playing them: the start position gives 20.
        total += static_cast<uint64_t>(lists.moveCount + lists.captureCount);
        continue;
      }
      auto play = [&](Square to) {
        // Each move is played on its own copy, so p stays the parent position for the next.
        Position next = p;
        PlayMove(next, {x, y}, to, 5);
        total += Perft(next, depth - 1);
      };
      for (int i = 0; i < lists.moveCount; ++i) play(lists.moves[i]);
      for (int i = 0; i < lists.captureCount; ++i) play(lists.captures[i]);
    }
  return total;
}

}  // namespace bw::game::chess
