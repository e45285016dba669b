#include "runner/debug/debugger/debugger_read.h"

#include <algorithm>
#include <cstring>

#include "runner/debug/overlay/frame_markers.h"
#include "runner/debug/debugger/debugger_data_commands.h"
#include "runner/debug/debugger/debugger_link_state.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/debug/debugger/debugger_packet.h"
#include "runner/debug/debugger/debugger_state_writer.h"
#include "runner/debug/debugger/debugger_value_writer.h"
#include "runner/debug/debugger/evaluation_refusals.h"
#include "runner/interp/interp_frame.h"
#include "runner/base/frame_timing.h"
#include "runner/base/game_data_state.h"
#include "runner/base/profiler.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_exec.h"
#include "runner/base/instance.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/memory/main_thread.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/value_cell.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {

constexpr const char* kUnableToEvaluate = "Unable to evaluate";
CInstance* g_dummy = nullptr;

// The word at `offset`, which the caller has found inside the code.
uint32_t WordAt(const std::vector<uint8_t>& code, uint64_t offset) {
  uint32_t w;
  std::memcpy(&w, code.data() + offset, 4);
  return w;
}

void PatchWord(std::vector<uint8_t>& code, uint64_t offset, uint32_t word, uint32_t keepMask) {
  const uint32_t v = (WordAt(code, offset) & keepMask) | (word & ~keepMask);
  std::memcpy(code.data() + offset, &v, 4);
}

// Where the code's instructions start, as the run loop steps through them: a fix-up offset is
// outside input, and one that lands on an operand or past the end would patch something else.
class InstructionStarts {
 public:
  explicit InstructionStarts(const std::vector<uint8_t>& code) : code_(code), starts_(code.size() / 4, false) {
    for (uint64_t pc = 0; pc + 4 <= code.size();) {
      starts_[pc / 4] = true;
      const uint32_t w = WordAt(code, pc);
      pc += 4 + (vm::HasOperand(w) ? uint64_t(vm::OperandSize(vm::T1Of(w))) : 0);
    }
  }
  // The instruction word at `offset` when an instruction with a 4-byte operand starts there.
  bool WithWordOperand(uint64_t offset, uint32_t* word) const {
    if (offset % 4 != 0 || offset + 8 > code_.size() || !starts_[offset / 4]) return false;
    *word = WordAt(code_, offset);
    return vm::HasOperand(*word) && vm::OperandSize(vm::T1Of(*word)) == 4;
  }

 private:
  const std::vector<uint8_t>& code_;
  std::vector<bool> starts_;
};

// A variable's reference is the operand of a push of a variable (of any scope) or of a pop into
// one.
bool VariableInstruction(uint32_t word) {
  switch (vm::OpOf(word)) {
    case vm::kPush: return vm::T1Of(word) == vm::kVar;
    case vm::kPushLocal:
    case vm::kPushGlobal:
    case vm::kPushBuiltin:
    case vm::kPop: return true;
    default: return false;
  }
}

// The error machinery as a debugger evaluation finds it, switched to suppression for the run and
// put back as it was however the run ends: the interpreter's and the reporter's switches and
// flags, a script exception pending around the evaluation, the collector's root stack, the
// interpreter's current frame and the step mode. The built-ins a watch may not call (those that end
// the game, open a dialog or change files) answer an error meanwhile.
class EvaluationScope {
 public:
  EvaluationScope()
      : vmSuppressed_(g_vmErrorsSuppressed),
        vmHappened_(g_vmErrorHappened),
        reportPending_(Value_ErrorPending()),
        frame_(VM_CurrentFrame),
        rootDepth_(Value_GCRootsCount()),
        stepKind_(Debug_Link().stepKind),
        stepsLeft_(g_vmEvaluationStepsLeft) {
    PendingException& p = g_pendingException;
    exception_.flags = 0;
    exception_.kind = KIND_UNDEFINED;
    RValue_CopyInit(&exception_, &p.value);
    exceptionPending_ = p.pending;
    catchingFrame_ = p.catchingFrame;
    g_vmErrorsSuppressed = true;
    g_vmErrorHappened = false;
    Value_SetErrorPending(false);
    Debug_Link().stepKind = -1;
    g_vmEvaluationStepsLeft = g_debugEvaluationStepBound;
  }
  ~EvaluationScope() {
    g_vmEvaluationStepsLeft = stepsLeft_;
    Debug_Link().stepKind = stepKind_;
    VM_CurrentFrame = frame_;
    if (Value_GCRootsCount() > rootDepth_) Value_GCRootsTruncate(rootDepth_);
    PendingException& p = g_pendingException;
    RValue_ReleaseIfRef(&p.value);
    p.value = exception_;
    p.pending = exceptionPending_;
    p.catchingFrame = catchingFrame_;
    Value_SetErrorPending(reportPending_);
    g_vmErrorHappened = vmHappened_;
    g_vmErrorsSuppressed = vmSuppressed_;
  }
  EvaluationScope(const EvaluationScope&) = delete;
  EvaluationScope& operator=(const EvaluationScope&) = delete;

  void Abandoned() { abandoned_ = true; }
  // Whether the run raised any error: one the interpreter or the reporter flagged (an error the
  // reporter holds back while the game suppresses reports counts too) or one that left the run.
  bool Failed() const { return abandoned_ || g_vmErrorHappened || Value_ErrorPending(); }

 private:
  bool vmSuppressed_;
  bool vmHappened_;
  bool reportPending_;
  VM_Frame* frame_;
  int32_t rootDepth_;
  int32_t stepKind_;
  int64_t stepsLeft_;
  RValue exception_;
  bool exceptionPending_;
  void* catchingFrame_;
  bool abandoned_ = false;
  EvaluationRefusals refusals_;
};

RValue StringValue(const char* text) {
  RValue v;
  Value_RValueInitStringBytes(&v, text, uint32_t(std::strlen(text)));
  return v;
}

void FrameStatus(DebugReply& reply, DebugPacketReader& in) {
  const uint32_t echo = in.U32();
  const int32_t flags = in.S32();
  DebugLinkState& link = Debug_Link();
  reply.U32(link.paused ? 1 : 0);
  reply.U32(echo);
  reply.U32(uint32_t(link.frameSamples.size()));
  for (float f : link.frameSamples) reply.F32(f);
  link.frameSamples.clear();
  reply.S32(Base_FrameTiming().fps);
  Debug_WriteMemoryFigures(reply);
  Debug_WriteMessages(reply);
  Debug_WriteOutputText(reply);
  // The request's profiler switch takes effect, then the profile since the last request follows.
  Profiler::SetActive((flags & 1) != 0);
  Profiler::WriteToDebugger(reply.bytes);
}

void Watches(DebugReply& reply, DebugPacketReader& in, bool mainThread) {
  const uint32_t count = in.U32();
  const size_t countAt = reply.size();
  reply.U32(0);
  uint32_t written = 0;
  for (uint32_t i = 0; i < count && !in.failed(); ++i) {
    const uint32_t id = in.U32();
    CompiledExpression expression;
    if (!Debug_ReadCompiledExpression(in, ExpressionForm::kWatch, &expression)) break;
    reply.U32(id);
    if (!mainThread) {
      // A watch runs script code and makes values, both the main thread's: the text is written
      // as a string value without making one.
      reply.U32(KIND_STRING);
      reply.Text(kUnableToEvaluate);
      ++written;
      continue;
    }
    RValue result = expression.Runnable() ? Debug_EvaluateCode(expression) : StringValue(kUnableToEvaluate);
    Debug_WriteValue(reply, &result);
    RValue_ReleaseIfRef(&result);
    ++written;
  }
  reply.PatchU32(countAt, written);
}

void Batch(DebugReply& reply, DebugPacketReader& in) {
  const int32_t count = in.S32();
  const size_t countAt = reply.size();
  reply.U32(0);
  uint32_t written = 0;
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    const uint32_t sub = in.U32();
    if (in.failed()) break;
    reply.U32(sub);
    ++written;
    if (!Debug_ReadCommand(sub, reply, in)) Console_DebugPrintf("Debug_ReadCommand: unknown command %d\n", int(sub));
  }
  reply.PatchU32(countAt, written);
}

}  // namespace

int64_t g_debugEvaluationStepBound = 10000000;

bool Debug_ReadCompiledExpression(DebugPacketReader& in, ExpressionForm form, CompiledExpression* out) {
  Debug_ReadString(in);
  const uint32_t length = in.U32();
  out->code = in.Bytes(length);
  const InstructionStarts starts(out->code);
  uint32_t word = 0;
  const uint32_t groups = in.U32();
  for (uint32_t g = 0; g < groups && !in.failed(); ++g) {
    const std::string name = in.Text();
    const uint32_t refs = in.U32();
    for (uint32_t r = 0; r < refs && !in.failed(); ++r) {
      const uint32_t scope = in.U32();
      const uint32_t offset = in.U32();
      const int32_t id = Variable_FindIdForDebugger(name.c_str(), int32_t(scope));
      if (id < 0) out->unresolvedName = true;
      if (starts.WithWordOperand(offset, &word) && VariableInstruction(word))
        PatchWord(out->code, uint64_t(offset) + 4, uint32_t(id) & vm::kRefIdMask, ~vm::kRefIdMask);
      else
        out->misplacedFixUp = true;
    }
  }
  // A watch names the call's function word itself, a condition the call.
  const uint64_t callBefore = form == ExpressionForm::kWatch ? 4 : 0;
  const uint32_t functions = in.U32();
  for (uint32_t g = 0; g < functions && !in.failed(); ++g) {
    const std::string name = in.Text();
    int id = -1;
    if (!Function_Find(name.c_str(), &id)) out->unresolvedName = true;
    const uint32_t refs = in.U32();
    for (uint32_t r = 0; r < refs && !in.failed(); ++r) {
      const uint64_t offset = in.U32();
      if (offset >= callBefore && starts.WithWordOperand(offset - callBefore, &word) && vm::OpOf(word) == vm::kCall)
        PatchWord(out->code, offset - callBefore + 4, uint32_t(id), 0);
      else
        out->misplacedFixUp = true;
    }
  }
  const uint32_t strings = in.U32();
  for (uint32_t s = 0; s < strings && !in.failed(); ++s) out->strings.push_back(in.Text());
  const uint32_t pushes = in.U32();
  for (uint32_t p = 0; p < pushes && !in.failed(); ++p) {
    const uint64_t offset = in.U32();
    // The push before the operand becomes a push of one of the expression's own strings.
    if (offset >= 4 && starts.WithWordOperand(offset - 4, &word) && vm::OpOf(word) == vm::kPush &&
        WordAt(out->code, offset) < out->strings.size())
      PatchWord(out->code, offset - 4, 0xC0070000u, 0);
    else
      out->misplacedFixUp = true;
  }
  return !in.failed();
}

RValue Debug_EvaluateCode(const CompiledExpression& expression) {
  VM_Frame* current = VM_CurrentFrame;
  CInstance* self = current != nullptr ? current->self : nullptr;
  CInstance* other = current != nullptr ? current->other : nullptr;
  if (current == nullptr) {
    if (g_dummy == nullptr) g_dummy = new CInstance(0, 0, 0, 0, false);
    self = other = g_dummy;
  }
  RValue result;
  result.kind = KIND_UNSET;
  result.flags = 0;
  result.i64 = 0;
  bool failed = false;
  {
    EvaluationScope scope;
    CCode unit(-1, 0);
    unit.name = "watch";
    auto* buffer = new VMBuffer();
    buffer->size = int32_t(expression.code.size() & ~size_t(3));
    buffer->bytecode = static_cast<uint8_t*>(MemoryManager::Alloc(expression.code.size() + 4, __FILE__, __LINE__, true));
    if (!expression.code.empty()) std::memcpy(buffer->bytecode, expression.code.data(), expression.code.size());
    buffer->ownsBytecode = true;
    unit.bytecode = buffer;
    unit.localsCount = 1;
    std::vector<const char*> texts;
    for (const std::string& s : expression.strings) texts.push_back(s.c_str());
    Interp_VMBufferSetCodeStrings(buffer, texts.data(), int32_t(texts.size()));
    struct ForgetBuffer {
      VMBuffer* buffer;
      ~ForgetBuffer() { Interp_VMForgetBuffer(buffer); }
    } forget{buffer};
    try {
      VM_RunCode(&unit, self, other, &result, current != nullptr ? current->locals : nullptr, 0, nullptr);
    } catch (const LaunchExit&) {
      throw;  // the game ends: no evaluation stands in its way
    } catch (...) {
      // An error report out of the run, a script's throw that nothing in the run caught, or a
      // suppressed error that ended it: whatever it carried stays here.
      scope.Abandoned();
    }
    failed = scope.Failed();
  }
  if (failed) {
    RValue_ReleaseIfRef(&result);
    return StringValue(kUnableToEvaluate);
  }
  return result;
}

RValue Debug_EvaluateCondition(const std::vector<uint8_t>& condition) {
  DebugPacketReader in(condition.data(), condition.size());
  CompiledExpression expression;
  if (!Debug_ReadCompiledExpression(in, ExpressionForm::kCondition, &expression) || !expression.Runnable())
    return StringValue(kUnableToEvaluate);
  return Debug_EvaluateCode(expression);
}

bool Debug_ReadCommand(uint32_t command, DebugReply& reply, DebugPacketReader& in) {
  // The service thread answers while a modal dialog holds the main thread: commands that would
  // run script code or change game data answer without doing so there.
  const bool mainThread = Value_RunnerIsMainThread();
  switch (command) {
    case 1: FrameStatus(reply, in); return true;
    case 10: Watches(reply, in, mainThread); return true;
    case 7: Debug_ReadInstances(reply, in, mainThread); return true;
    case 8: Debug_ReadStructs(reply, in, mainThread); return true;
    case 11: Debug_ReadStateReport(reply, in, mainThread); return true;
    case 12: Debug_ReadArrays(reply, in); return true;
    case 13: Debug_ReadDataStructures(reply, in); return true;
    case 15: reply.S32(Debug_Link().pickedInstance); return true;
    case 16: Debug_ReadBuffers(reply, in); return true;
    case 17: Debug_SetValue(reply, in, mainThread); return true;
    case 18: Debug_ReadImages(reply, in, mainThread); return true;
    default: return false;
  }
}

void Debug_AnswerReadCommand(vxSocket* client, uint32_t command, const uint8_t* bytes, int32_t length) {
  DebugPacketReader in(bytes, size_t(length), kDebugFieldsOffset);
  DebugReply reply;
  reply.Begin(command);
  if (command == 19) Batch(reply, in);
  else if (!Debug_ReadCommand(command, reply, in)) Console_DebugPrintf("Debug_ReadCommand: unknown command %d\n", int(command));
  reply.Finish();
  Debug_SendBytes(client, reply.bytes.data(), int32_t(reply.bytes.size()));
}

std::string Debug_ReadString(DebugPacketReader& in) { return in.Text(); }

void Debug_WriteString(DebugReply& reply, const char* text) { reply.Text(text); }

void Debug_WriteVxDebug(DebugReply& reply) {
  reply.Begin(21, false);
  // The debug-information file as the game loader read it and keeps it.
  const GameDataState& g = g_GameData;
  if (g.debugImage == nullptr || g.debugSize == 0) reply.U32(0);
  else reply.Raw(g.debugImage, g.debugSize);
  Console_DebugPrintf("Debug_SendVxDebug: packet size %d\n", int(reply.size()));
}

double Debug_FrameRate() { return double(Debug_FrameFiguresGet().fpsReal); }

}  // namespace bw
