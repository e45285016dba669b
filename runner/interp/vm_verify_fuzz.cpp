// Fuzzes the bytecode verifier with any bytes as a code block, and runs the blocks it passes
// (those without a backward branch or a backward `pushenv`, so that every run ends, and without a
// multiplication that may repeat a string, which can rightly ask for gigabytes) with errors
// suppressed: a passed block must run without touching memory it does not own (element pointers,
// made by `pushac` or by a read by reference, find their element again through its array). Each
// block runs twice, through the decoded loop and through the debugger-aware loop (every
// instruction by its general handler), over fresh globals: both must give the same result and
// the same error. A block that throws no script value (a throw no try block takes ends the
// process) runs twice more with errors live, so that raised runtime errors unwind through try
// blocks and out of the runs: both loops must end alike, every entry released once.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runner/interp/vm_breakpoints.h"
#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_exec.h"
#include "runner/interp/vm_try.h"
#include "runner/interp/vm_verify.h"
#include "runner/base/error_report.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"
#include "runner/base/launch.h"

namespace {

void Identity(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc > 0) bw::RValue_CopyInit(&result, &args[0]);
}

const char* const kStrings[] = {"1", "abc", "true", ""};

bool Text(CInstance*, int32_t, RValue* out) {
  bw::Value_RValueInitStringBytes(out, "built-in", 8);
  return true;
}

bool Setup() {
  bw::Main_RunnerRegisterVariables();
  bw::Variable_Global_Init();
  bw::Variable_InitNameTables(0, 0);
  bw::g_globalObject = new VxObjectBase(3, KIND_UNSET);
  bw::Variable_GetOrAddId("a");
  bw::Variable_GetOrAddId("b");
  bw::Function_Add("fuzz_identity", &Identity, -1);
  // The try, throw and catch built-ins, with the interpreter's try blocks behind them.
  bw::InternalBuiltins_Register();
  bw::Value_RuntimeHooks().interpreterPushTry = &bw::Interp_VMPushTry;
  bw::Value_RuntimeHooks().interpreterPopTry = &bw::Interp_VMPopTry;
  bw::Value_RuntimeHooks().interpreterCatchPending = &bw::Interp_VMCatchPending;
  bw::Variable_Add("fuzz_text", &Text, nullptr);  // read by push.b
  bw::Interp_VMSetGameStrings(kStrings, 4);
  // As the runner does: a buffer's end frees what the interpreter keeps for it.
  bw::Value_RuntimeHooks().freeInstructionIndex = &bw::Interp_VMForgetBuffer;
  bw::g_vmErrorsSuppressed = true;
  bw::Value_SetErrorReportingSuppressed(true);
  return true;
}

// What a run gave: whether it failed and the result's kind and bits (a string's text).
struct RunOutcome {
  bool error = false;
  bool thrown = false;
  uint32_t kind = 0;
  uint64_t bits = 0;
  std::string text;
  bool operator==(const RunOutcome& o) const {
    return error == o.error && thrown == o.thrown && kind == o.kind && bits == o.bits && text == o.text;
  }
};

RunOutcome RunOnce(CCode* unit) {
  RunOutcome out;
  RValue result;
  result.flags = 0;
  bw::RValue_InitReal(&result, 0);
  bw::g_vmErrorHappened = false;
  try {
    bw::VM_RunCode(unit, nullptr, nullptr, &result, nullptr, 0, nullptr);
  } catch (...) {
    out.thrown = true;
  }
  out.error = bw::g_vmErrorHappened;
  out.kind = result.kind & KIND_MASK;
  if (out.kind == KIND_STRING) {
    out.text = result.str != nullptr && result.str->text != nullptr ? result.str->text : "<null>";
  } else if (out.kind == KIND_REAL || out.kind == KIND_BOOL) {
    out.bits = result.real == result.real ? uint64_t(0) : uint64_t(1);  // NaNs alike
    if (result.real == result.real) std::memcpy(&out.bits, &result.real, 8);
  } else if (out.kind == KIND_INT32 || out.kind == KIND_INT64) {
    out.bits = uint64_t(result.i64);
  }
  bw::RValue_ReleaseIfRef(&result);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  if (size > 4096) return 0;
  const int32_t length = int32_t(size & ~size_t(3));
  bw::VMVerifyLimits limits;
  limits.functionCount = bw::g_builtinFunctions.count;
  limits.stringCount = 4;
  int tryHook = -1;
  if (bw::Function_Find("@@try_hook@@", &tryHook)) limits.tryHookId = tryHook;
  bw::VMVerifiedCode verified;
  if (!bw::Interp_VMVerify(data, length, 0, limits, verified)) return 0;
  bool throws = false;  // the block calls the throw built-in, or the one that ends a finally
  for (int32_t pc = 0; pc + 4 <= length; pc += 4) {
    uint32_t w;
    std::memcpy(&w, data + pc, 4);
    const uint32_t op = bw::vm::OpOf(w);
    if ((op == bw::vm::kBranch || op == bw::vm::kBranchTrue || op == bw::vm::kBranchFalse ||
         op == bw::vm::kPushEnv) &&
        bw::vm::BranchOffsetOf(w) <= 0)
      return 0;
    // The static marker lasts with the code unit, so the second run would see what the first set.
    if (op == bw::vm::kBreak && bw::vm::ImmOf(w) == -7) return 0;
    // Of the runtime's internal built-ins only the try, throw and catch ones run here.
    if (op == bw::vm::kCall && bw::vm::HasOperand(w) && pc + 8 <= length) {
      uint32_t id;
      std::memcpy(&id, data + pc + 4, 4);
      if (id < uint32_t(bw::g_builtinFunctions.count) && bw::g_builtinFunctions.entries[id].name[0] == '@' &&
          std::strstr("@@try_hook@@ @@try_unhook@@ @@throw@@ @@finish_catch@@ @@finish_finally@@",
                      bw::g_builtinFunctions.entries[id].name) == nullptr)
        return 0;
      if (id < uint32_t(bw::g_builtinFunctions.count) && (bw::g_builtinFunctions.entries[id].name[0] == '$' ||
          std::strcmp(bw::g_builtinFunctions.entries[id].name, "exception_unhandled_handler") == 0))
        return 0;
    }
    if (op == bw::vm::kMul && (bw::vm::T1Of(w) >= bw::vm::kVar || bw::vm::T2Of(w) >= bw::vm::kVar)) return 0;
    if (op == bw::vm::kCall && bw::vm::HasOperand(w) && pc + 8 <= length) {
      uint32_t id;
      std::memcpy(&id, data + pc + 4, 4);
      if (id < uint32_t(bw::g_builtinFunctions.count) &&
          (std::strcmp(bw::g_builtinFunctions.entries[id].name, "@@throw@@") == 0 ||
           std::strcmp(bw::g_builtinFunctions.entries[id].name, "@@finish_finally@@") == 0))
        throws = true;
    }
  }
  CCode unit(-1, 0);
  auto* buffer = new VMBuffer();
  buffer->size = length;
  buffer->bytecode = static_cast<uint8_t*>(MemoryManager::Alloc(size_t(length) + 4, __FILE__, __LINE__, false));
  std::memcpy(buffer->bytecode, data, size_t(length));
  buffer->ownsBytecode = true;
  unit.bytecode = buffer;
  unit.localsCount = 2;
  RunOutcome outcomes[4];
  const int runs = throws ? 2 : 4;
  for (int i = 0; i < runs; ++i) {
    delete bw::g_globalObject;
    bw::g_globalObject = new VxObjectBase(3, KIND_UNSET);
    bw::g_vmDebuggerActive = (i & 1) == 1;
    const bool live = i >= 2;
    bw::g_vmErrorsSuppressed = !live;
    bw::Value_SetErrorReportingSuppressed(!live);
    bw::Value_RuntimeHooks().raiseError = live ? &bw::Main_RaiseRuntimeError : nullptr;
    outcomes[i] = RunOnce(&unit);
  }
  bw::g_vmDebuggerActive = false;
  bw::g_vmErrorsSuppressed = true;
  bw::Value_SetErrorReportingSuppressed(true);
  bw::Value_RuntimeHooks().raiseError = nullptr;
  bw::Interp_VMForgetBuffer(buffer);  // the verification and decoded form kept for the block
  if (!(outcomes[0] == outcomes[1])) __builtin_trap();
  if (runs == 4 && !(outcomes[2] == outcomes[3])) __builtin_trap();
  return 0;
}
