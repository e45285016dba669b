/*
 * Writes a Position as a line of FEN text and reads such a line back. Reading takes two steps:
 * SplitFen cuts the line into FenFields and checks only how many there are, then ApplyFen turns
 * the fields into board codes and flags. Both directions share one letter table, so a code and its
 * letter cannot drift apart.
 */
#include "game/minigames/chess_fen_text.h"

#include <vector>

namespace bw::game::chess {

namespace {
// Code + 6 gives the letter; the blank stands for the empty square.
constexpr std::string_view kLetters = "kqbnrp PRNBQK";
}  // namespace

std::string WriteFen(const Position& p, std::string_view halfMove, int fullMove) {
  std::string out;
  // FEN lists rank 8 first, so the rank index runs down from 7.
  for (int y = 7; y >= 0; --y) {
    int empty = 0;
    for (int x = 0; x < 8; ++x) {
      const int code = p.board[x][y];
      if (code == 0) {
        ++empty;
        continue;
      }
      // The pending run of empty squares goes out before the piece that ends it: a rank with only
      // a king on file e becomes 4, the letter, then 3.
      if (empty > 0) out += static_cast<char>('0' + empty);
      empty = 0;
      out += kLetters[static_cast<size_t>(code + 6)];
    }
    if (empty > 0) out += static_cast<char>('0' + empty);
    if (y > 0) out += '/';
  }
  out += p.side == 1 ? " w" : " b";
  std::string castling;
  if (p.castle[1] && p.castle[5]) castling += 'K';
  if (p.castle[1] && p.castle[3]) castling += 'Q';
  if (p.castle[0] && p.castle[4]) castling += 'k';
  if (p.castle[0] && p.castle[2]) castling += 'q';
  out += castling.empty() ? " -" : " " + castling;
  if (p.hasEnPassant) {
    out += ' ';
    out += static_cast<char>('a' + p.enPassant.x);
    // The marker holds the pawn's own square, while FEN names the square it passed over: a pawn on
    // e4 has y 3 and gives e3, one on e5 has y 4 and gives e6.
    out += p.enPassant.y == 3 ? '3' : '6';
  } else {
    out += " -";
  }
  out += ' ';
  out += halfMove;
  out += ' ';
  out += std::to_string(fullMove < 1 ? 1 : fullMove);
  return out;
}

bool SplitFen(std::string_view line, FenFields* out) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    const size_t space = line.find(' ', at);
    const size_t end = space == std::string_view::npos ? line.size() : space;
    if (end > at) fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  // A failed split leaves out as it was.
  if (fields.size() < 2) return false;
  *out = FenFields{};
  out->placement = fields[0];
  out->side = fields[1];
  if (fields.size() > 2) out->castling = fields[2];
  if (fields.size() > 3) out->enPassant = fields[3];
  if (fields.size() > 4) {
    out->hasHalfMove = true;
    out->halfMove = fields[4];
  }
  return true;
}

void ApplyFen(const FenFields& f, Position* p) {
  for (auto& column : p->board)
    for (int8_t& square : column) square = 0;
  int x = 0, y = 7;
  for (char c : f.placement) {
    if (c >= '1' && c <= '8') {
      x += c - '0';
    } else if (c == '/') {
      x = 0;
      --y;
    } else if (const size_t at = kLetters.find(c); at != std::string_view::npos && c != ' ') {
      // Squares past the eighth file or rank are not on the board: such letters are dropped.
      if (IsOnBoard(x, y)) p->board[x][y] = static_cast<int8_t>(static_cast<int>(at) - 6);
      ++x;
    }
  }
  p->side = f.side == "w" ? 1 : -1;
  for (bool& right : p->castle) right = false;
  // Either letter of a side also sets its king's flag, which WriteFen needs to write the letter
  // again.
  if (f.castling.find('K') != std::string::npos) p->castle[5] = p->castle[1] = true;
  if (f.castling.find('Q') != std::string::npos) p->castle[3] = p->castle[1] = true;
  if (f.castling.find('k') != std::string::npos) p->castle[4] = p->castle[0] = true;
  if (f.castling.find('q') != std::string::npos) p->castle[2] = p->castle[0] = true;
  p->hasEnPassant = false;
  if (f.enPassant != "-" && f.enPassant.size() >= 2 && f.enPassant[0] >= 'a' && f.enPassant[0] <= 'h' &&
      (f.enPassant[1] == '3' || f.enPassant[1] == '6')) {
    p->hasEnPassant = true;
    // Back from the passed square to the pawn's: d6 gives {3, 4}.
    p->enPassant = {static_cast<int8_t>(f.enPassant[0] - 'a'), static_cast<int8_t>(f.enPassant[1] == '3' ? 3 : 4)};
  }
}

}  // namespace bw::game::chess
