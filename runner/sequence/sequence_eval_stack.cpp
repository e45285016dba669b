#include "runner/sequence/sequence_eval_stack.h"

#include <vector>

namespace bw {
namespace {
// Grows by doubling and keeps its capacity, so a frame's evaluation allocates nothing once the
// deepest path has been seen.
std::vector<VxObjectBase*> g_stack;
}  // namespace
}  // namespace bw

void bw::SequenceEvalStack_Push(VxObjectBase* object) { bw::g_stack.push_back(object); }

void bw::SequenceEvalStack_PopOne() {
  if (!bw::g_stack.empty()) bw::g_stack.pop_back();
}

int32_t bw::Sequence_EvalStackDepth() { return static_cast<int32_t>(bw::g_stack.size()); }
VxObjectBase* const* bw::Sequence_EvalStackItems() { return bw::g_stack.data(); }
