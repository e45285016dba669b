// The chess engine's answer is outside input: whatever the text, the reader refuses it or names
// two squares on the board.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/minigames/chess_engine_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bw::game::chess;
  const EngineAnswer a = ReadEngineAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
  if (a.kind == AnswerKind::kMove &&
      (!IsOnBoard(a.from.x, a.from.y) || !IsOnBoard(a.to.x, a.to.y) || a.at >= size))
    std::abort();
  return 0;
}
