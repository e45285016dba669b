#pragma once
// The built-ins a debugger evaluation may not call: those that end or restart the game, open a
// dialog (a modal box waits for a player who is not looking at the game) or change files. A watch
// only looks at the game; while one runs (from the link's evaluate request), each of these answers
// a runtime error instead, so the evaluation ends "Unable to evaluate" and the game goes on as it
// was. The table's entries are put back when the scope ends, however it ends.

#include <cstdint>
#include <vector>

#include "runner/value/function_registry.h"

namespace bw {

class EvaluationRefusals {
 public:
  EvaluationRefusals();
  ~EvaluationRefusals();
  EvaluationRefusals(const EvaluationRefusals&) = delete;
  EvaluationRefusals& operator=(const EvaluationRefusals&) = delete;

 private:
  struct Kept {
    int32_t index;
    BuiltinRoutine routine;
    BuiltinDirectForm direct[kDirectFormArgs + 1];
  };
  std::vector<Kept> kept_;
};

}  // namespace bw
