/*
 * Finds the first "bestmove" in the engine's output and turns the move after it into board
 * squares. The answer is marked malformed once the word is found and becomes a move only after the
 * last check, so each early return is already a refusal. Files and ranks count from 0: "e7e5"
 * gives {4, 6} and {4, 4}.
 */
#include "game/minigames/chess_engine_answer.h"

namespace bw::game::chess {

namespace {
bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }
bool IsPromotion(char c) { return c == 'q' || c == 'r' || c == 'b' || c == 'n'; }
// The end of the text also ends a word, so no newline is needed.
bool EndsWord(std::string_view text, size_t i) {
  return i >= text.size() || text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t';
}
}  // namespace

EngineAnswer ReadEngineAnswer(std::string_view text) {
  EngineAnswer answer;
  constexpr std::string_view kWord = "bestmove ";
  const size_t at = text.find("bestmove");
  if (at == std::string_view::npos) return answer;
  answer.at = at;
  answer.kind = AnswerKind::kMalformed;
  if (text.compare(at, kWord.size(), kWord) != 0) return answer;
  const std::string_view m = text.substr(at + kWord.size());
  // The length is tested first, which keeps the four reads inside the text.
  if (m.size() < 4 || !IsFile(m[0]) || !IsRank(m[1]) || !IsFile(m[2]) || !IsRank(m[3])) return answer;
  size_t end = 4;
  char promotion = '\0';
  if (!EndsWord(m, 4)) {
    if (!IsPromotion(m[4])) return answer;
    promotion = m[4];
    end = 5;
  }
  if (!EndsWord(m, end)) return answer;
  answer.from = {static_cast<int8_t>(m[0] - 'a'), static_cast<int8_t>(m[1] - '1')};
  answer.to = {static_cast<int8_t>(m[2] - 'a'), static_cast<int8_t>(m[3] - '1')};
  answer.promotion = promotion;
  answer.kind = AnswerKind::kMove;
  return answer;
}

}  // namespace bw::game::chess
