// The engine's answer read from one piece of its output: a well-formed move, or nothing to play.

#include <gtest/gtest.h>

#include "game/minigames/chess_engine_answer.h"

namespace bw::game::chess_engine_answer_test {

using chess::AnswerKind;

// Runs one table through the reader: moves with and without a promotion or further words, texts
// without "bestmove", and answers that are cut short, off the board, in capitals or wrongly
// spaced.
TEST(ChessEngineAnswer, OnlyAWellFormedMoveIsRead) {
  struct Case {
    const char* text;
    AnswerKind kind;
    // Expected squares count from 0, so e7 is 4, 6. In the refused cases the zeros only fill the
    // row and are not compared.
    int fx, fy, tx, ty;
    char promotion;
  } cases[] = {
      {"bestmove e7e5 ponder g1f3\n", AnswerKind::kMove, 4, 6, 4, 4, '\0'},
      {"info depth 8\nbestmove e8g8\n", AnswerKind::kMove, 4, 7, 6, 7, '\0'},
      {"bestmove a2a1n", AnswerKind::kMove, 0, 1, 0, 0, 'n'},
      {"bestmove h2h1q\r\n", AnswerKind::kMove, 7, 1, 7, 0, 'q'},
      {"info depth 1 score cp 20\n", AnswerKind::kNone, 0, 0, 0, 0, '\0'},
      {"", AnswerKind::kNone, 0, 0, 0, 0, '\0'},
      {"bestmove", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove e7", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove e7e", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove (none)\n", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove i7e5", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove e9e5", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove e0e5", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove E7E5", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove e7e5xyz", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove e7e5qq", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove a2a1k", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmovee7e5", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
      {"bestmove  e7e5", AnswerKind::kMalformed, 0, 0, 0, 0, '\0'},
  };
  for (const Case& c : cases) {
    const chess::EngineAnswer a = chess::ReadEngineAnswer(c.text);
    // The text is printed with a failure to name its row, and the loop goes on to the other rows.
    EXPECT_EQ(a.kind, c.kind) << c.text;
    if (c.kind != AnswerKind::kMove) continue;
    // The extra parentheses keep the comma inside the braces from being taken as a separator
    // between macro arguments.
    EXPECT_EQ(a.from, (chess::Square{int8_t(c.fx), int8_t(c.fy)})) << c.text;
    EXPECT_EQ(a.to, (chess::Square{int8_t(c.tx), int8_t(c.ty)})) << c.text;
    EXPECT_EQ(a.promotion, c.promotion) << c.text;
  }
}

}  // namespace bw::game::chess_engine_answer_test
