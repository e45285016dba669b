// Fuzzes the debugger link's watch command (10) and batch command (19) with any bytes as the
// packet's fields: the watches' compiled expressions are read, their fix-ups applied only where
// they land on an instruction of their kind, and the watches that may run are run on the
// interpreter with their errors suppressed; a batch may hold any read command, watches among
// them. Nothing may read or write past what it was given, and a watch whose code loops ends at the
// evaluation's bound of instructions. The built-in variables are the runner's (the instance's
// among them, which a watch's `pushbltn` may name); the functions are a few harmless ones and the
// try, throw and catch built-ins.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/debug/debugger/debugger_breakpoints.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/debug/debugger/debugger_packet.h"
#include "runner/debug/debugger/debugger_read.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_exec.h"
#include "runner/interp/vm_try.h"
#include "runner/base/error_report.h"
#include "runner/base/launch.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_tables.h"
#include "runner/io/buffer_table.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/main_thread.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

void Identity(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc > 0) RValue_CopyInit(&result, &args[0]);
}

const char* const kStrings[] = {"1", "abc", ""};

bool Setup() {
  Value_MainThreadMark();
  Main_RunnerFillRuntimeHooks();
  Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  Main_RunnerRegisterVariables();
  Variable_Global_Init();
  Variable_InitNameTables(0, 0);
  g_globalObject = new VxObjectBase(3, KIND_UNSET);
  Variable_GetOrAddId("a");
  Variable_GetOrAddId("b");
  Function_Add("fuzz_identity", &Identity, -1);
  InternalBuiltins_Register();
  Value_RuntimeHooks().interpreterPushTry = &Interp_VMPushTry;
  Value_RuntimeHooks().interpreterPopTry = &Interp_VMPopTry;
  Value_RuntimeHooks().interpreterCatchPending = &Interp_VMCatchPending;
  Value_RuntimeHooks().freeInstructionIndex = &Interp_VMForgetBuffer;
  Interp_VMSetGameStrings(kStrings, 3);
  // What a batch's other commands read: a list of three numbers and a buffer.
  RValue v;
  v.flags = 0;
  v.kind = KIND_REAL;
  const int32_t list = Ds_ListTable().AllocIndex();
  Ds_ListTable().slots[list] = new CDS_List;
  for (int n = 0; n < 3; ++n) {
    v.real = n;
    Ds_ListTable().slots[list]->Add(&v);
  }
  Buffer_Create(2000, 1, 1);
  // Watches run through the debugger-aware loop, as they do while the link is up; their bound is
  // smaller than the game's, so that a looping watch ends soon.
  Breakpoints_Init();
  g_vmDebuggerActive = true;
  g_debugEvaluationStepBound = 20000;
  Value_SetErrorReportingSuppressed(true);
  return true;
}

// A multiplication of a string by a number can rightly ask for gigabytes: inputs that may hold
// one anywhere are passed over.
bool MayRepeatAString(const uint8_t* data, size_t size) {
  for (size_t at = 0; at + 4 <= size; ++at) {
    uint32_t w;
    std::memcpy(&w, data + at, 4);
    if (vm::OpOf(w) == vm::kMul && (vm::T1Of(w) >= vm::kVar || vm::T2Of(w) >= vm::kVar)) return true;
  }
  return false;
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bw;
  static const bool ready = bw::Setup();
  (void)ready;
  if (size > 8192 || bw::MayRepeatAString(data, size)) return 0;
  // The packet as the link receives it: its header, then the fields, in an exact-size copy so
  // that a read past its end is caught.
  for (uint32_t command : {10u, 19u}) {
    std::vector<uint8_t> packet(kDebugFieldsOffset + size);
    const uint32_t header[4] = {kDebugPacketMagic, kDebugHeaderSize, uint32_t(packet.size()), command};
    std::memcpy(packet.data(), header, sizeof header);
    if (size > 0) std::memcpy(packet.data() + kDebugFieldsOffset, data, size);
    Debug_ProcessPacket(nullptr, packet.data(), int32_t(packet.size()));
    if (g_vmEvaluationStepsLeft != -1) __builtin_trap();  // the bound outlived its evaluation
  }
  Debug_Link().stepKind = -1;
  Debug_Link().paused = false;
  return 0;
}
