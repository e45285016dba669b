#pragma once
// The evaluation stack: while a sequence is evaluated or drawn it holds the path from the
// outermost sequence to the object being processed (the sequence, each track entered, and inside
// track handlers the keyframe, the key and any nested sequence). A copy of it keys a sequence
// instance's sounds and driven instances, so one key reached along two paths gets one of each.

#include <cstdint>

class VxObjectBase;

namespace bw {

void SequenceEvalStack_Push(VxObjectBase* object);
// Removes the top; never takes the count below 0.
void SequenceEvalStack_PopOne();
int32_t Sequence_EvalStackDepth();
// The stack's objects from the bottom, valid until the next push.
VxObjectBase* const* Sequence_EvalStackItems();
// Pushes on construction and pops when it ends, so an early return keeps the stack balanced.
class SequenceEvalStackScope {
 public:
  explicit SequenceEvalStackScope(VxObjectBase* object) { SequenceEvalStack_Push(object); }
  ~SequenceEvalStackScope() { SequenceEvalStack_PopOne(); }
  SequenceEvalStackScope(const SequenceEvalStackScope&) = delete;
  SequenceEvalStackScope& operator=(const SequenceEvalStackScope&) = delete;
};
}  // namespace bw
