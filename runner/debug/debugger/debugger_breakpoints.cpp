#include "runner/debug/debugger/debugger_breakpoints.h"

#include <cstring>

#include "platform/monotonic_clock.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/debug/debugger/debugger_read.h"
#include "runner/interp/interp_frame.h"
#include "runner/base/profiler.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

constexpr int32_t kPollInstructions = 20000;
constexpr int64_t kPollInterval = 500000;

uint32_t LoadWord(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// Whether a step under way stops before this instruction of the frame.
bool StepStops(const VM_Frame* frame) {
  DebugLinkState& link = Debug_Link();
  const char* source = nullptr;
  const int32_t line = Debug_FrameLine(frame, &source);
  if (source == nullptr) return false;
  if (source == link.stepSource && line == link.stepLine) return false;
  if (link.stepKind == 0) return true;
  if (Debug_FrameDepth(frame) > link.stepDepth) return false;
  return link.stepKind != 2 || source != link.stepSource;
}

// Whether a conditional breakpoint's condition asks to stop (so does a condition that fails).
bool ConditionStops(const std::vector<uint8_t>& condition) {
  RValue v = Debug_EvaluateCondition(condition);
  bool stop;
  if ((v.kind & KIND_MASK) == KIND_STRING) {
    const char* text = Value_StringText(&v);
    stop = text != nullptr && std::strcmp(text, "Unable to evaluate") == 0;
    if (!stop) stop = RValue_ToReal(&v) > 0.5;
  } else {
    stop = RValue_ToReal(&v) > 0.5;
  }
  RValue_ReleaseIfRef(&v);
  return stop;
}

}  // namespace

uint32_t Debug_DebuggerBeforeInstruction(VM_Frame* frame, const uint8_t* at, uint32_t word) {
  DebugLinkState& link = Debug_Link();
  // Before an instruction runs the frame's ip names it, for line lookups and stepping.
  frame->ip = int32_t(at - frame->code->bytecode);
  if (Interp_VMBreakpointsRearmPending() && !link.restartPending) Interp_VMBreakpointsArmAll();
  if (++link.pollCounter > kPollInstructions) {
    link.pollCounter = 0;
    if (Platform_TimeMicroseconds() - link.lastServiceTime > kPollInterval) {
      Debug_NetworkPoll();
      word = LoadWord(at);
    }
  }
  if (word == kBreakWord) return Debug_DoBreakpoint(frame, at, false);
  if (link.stepKind >= 0 && StepStops(frame)) return Debug_DoBreakpoint(frame, at, true);
  return word;
}

uint32_t Debug_DoBreakpoint(VM_Frame* frame, const uint8_t* at, bool stepEnded) {
  DebugLinkState& link = Debug_Link();
  const VMBreakpointSlot* slot = stepEnded ? nullptr : Interp_VMBreakpointsFind(at);
  const bool stop = slot == nullptr || slot->condition.empty() || ConditionStops(slot->condition);
  const bool wasArmed = Interp_VMBreakpointsArmed();
  VMBreakpoints_RestoreAll();
  if (stop) {
    link.stepKind = -1;
    VM_Frame* saved = VM_CurrentFrame;
    VM_CurrentFrame = frame;
    if (link.server != nullptr) Debug_WaitWhilePaused();
    VM_CurrentFrame = saved;
  }
  // The replaced instruction runs now; the words go back before the next one.
  Interp_VMBreakpointsSetRearmPending(wasArmed);
  return LoadWord(at);
}


void Breakpoints_Init() {
  bw::Interp_VMBreakpointsClear();
  bw::Interp_VMDebuggerHooks().beforeInstruction = &bw::Debug_DebuggerBeforeInstruction;
  bw::Debug_Link().pollCounter = 0;
}
}  // namespace bw
