#include "runner/sequence/sequence_eval_stack.h"

#include <vector>

namespace bw::sequence_eval_stack_detail {
// Grows by doubling and keeps its capacity, so a frame's evaluation allocates nothing once the
// deepest path has been seen.
std::vector<VxObjectBase*> g_stack;
}  // namespace bw::sequence_eval_stack_detail

namespace sesd = bw::sequence_eval_stack_detail;

void SequenceEvalStack_Push(VxObjectBase* object) { sesd::g_stack.push_back(object); }

void SequenceEvalStack_PopOne() {
  if (!sesd::g_stack.empty()) sesd::g_stack.pop_back();
}

int32_t bw::SequenceEvalStack_Depth() { return static_cast<int32_t>(sesd::g_stack.size()); }
VxObjectBase* const* bw::SequenceEvalStack_Items() { return sesd::g_stack.data(); }
