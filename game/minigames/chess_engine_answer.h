#pragma once
// Reading the chess engine's answer: one read of its standard output holds "bestmove", a blank
// and the move in long algebraic notation (origin file and rank, destination file and rank, an
// optional promotion letter), maybe followed by a blank and more words. The engine is a program
// outside the game, so nothing of its text is trusted: anything but a well-formed move is
// refused, and a refused answer never names a square off the board.

#include <string_view>

#include "game/minigames/chess_position.h"

namespace bw::game::chess {

enum class AnswerKind {
  kNone,       // the text holds no "bestmove": keep reading
  kMove,       // a well-formed move
  kMalformed,  // "bestmove" without a well-formed move after it
};

struct EngineAnswer {
  AnswerKind kind = AnswerKind::kNone;
  Square from, to;         // on the board when kind is kMove
  char promotion = '\0';   // 'q', 'r', 'b', 'n' or none
  size_t at = 0;           // where "bestmove" starts in the text
};

EngineAnswer ReadEngineAnswer(std::string_view text);

}  // namespace bw::game::chess
