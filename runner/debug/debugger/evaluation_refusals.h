#pragma once
// The built-ins a debugger evaluation may call are those that only read the game (evaluation_
// readers.h); every other one (one that makes, changes or destroys instances, changes rooms,
// files, sounds, data structures, buffers or globals, opens a dialog, or ends the game) answers a
// runtime error while an evaluation runs (the link's evaluate request), so the evaluation ends
// "Unable to evaluate" and the game goes on as it was. The table's entries are put back when the
// scope ends, however it ends.

#include <cstdint>
#include <vector>

#include "runner/value/objects/function_registry.h"

namespace bw {

class EvaluationRefusals {
 public:
  EvaluationRefusals();
  ~EvaluationRefusals();
  EvaluationRefusals(const EvaluationRefusals&) = delete;
  EvaluationRefusals& operator=(const EvaluationRefusals&) = delete;

  // The routine a refused built-in answers with meanwhile.
  static BuiltinRoutine Refusal();

 private:
  struct Kept {
    int32_t index;
    BuiltinRoutine routine;
    BuiltinDirectForm direct[kDirectFormArgs + 1];
  };
  std::vector<Kept> kept_;
};

}  // namespace bw
