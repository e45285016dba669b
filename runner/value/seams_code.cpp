// Stand-ins for what the code entry points need from subsystems that are not in the tree yet.
// Each entry names its owner; delete it when the owner's definition arrives.

#include "runner/value/seams_code.h"

#include "runner/value/launch_exit.h"
#include "runner/value/object_convert.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bw {

// binding: the routine table as the binding keeps it (event routines share the routine field).
const CompiledRoutineEntry* CompiledEntries(int32_t* count) { return CompiledRoutineTable(count); }
CompiledRoutine CompiledEntryRoutine(const CompiledRoutineEntry* entry) { return entry->routine; }
void InstallCompiledEntries(CompiledRoutineEntry* entries, int32_t count) {
  SetCompiledRoutineTable(entries, count);
}
void FillCompiledEntry(CompiledRoutineEntry* entry, const char* name, CompiledRoutine routine) {
  entry->name = name;
  entry->routine = routine;
  entry->ref = nullptr;
}

// loader: game data facts the loader records.
bool g_dataHasCodeChunk = false;
bool DataHasCodeChunk() { return g_dataHasCodeChunk; }
int32_t g_localSlotCount = 0;
int32_t LocalSlotCount() { return g_localSlotCount; }

// error reporting (main): the last error text.
namespace seams_code_detail {
std::string g_lastErrorText;
}  // namespace seams_code_detail
const char* LastErrorText() { return seams_code_detail::g_lastErrorText.c_str(); }
void SetLastErrorText(const char* text) { seams_code_detail::g_lastErrorText = text ? text : ""; }


// main: the end of the launch, through the launch loop.
void Process_Exit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  throw LaunchExit(code);
}

// debug: no debugger link yet, so nobody asks the runner to wait.
bool Debugger_WaitRequested() { return false; }
bool Debugger_Connected() { return false; }

// debug: no interpreter yet, so no interpreter frame ever holds a try record or unwinds.
bool Interpreter_Unwinding() { return false; }
bool Interpreter_CatchPending() { return false; }
void Interpreter_PushTry(int32_t, int32_t) {
  Runtime_ReportError("%s", "try blocks need the bytecode interpreter, which this runner lacks");
}
void Interpreter_PopTry() {
  Runtime_ReportError("%s", "try blocks need the bytecode interpreter, which this runner lacks");
}
CScript* Interpreter_CurrentScript() { return nullptr; }

// rooms: the active instance list.
std::vector<CInstance*> g_roomActiveInstances;
const std::vector<CInstance*>& Room_ActiveInstances() { return g_roomActiveInstances; }

// sequences: a plain struct is extensible with the standard hooks and the "Object" prototype.
void Struct_InitPlain(VxObjectBase* obj) {
  obj->flags |= VXOBJ_EXTENSIBLE;
  Object_SetDefaultHooks(obj);
  obj->prototype = ObjectPrototype_Create();
  GC_WriteBarrier(obj, obj->prototype);
}

}  // namespace bw

// debug: nothing to poll without a debugger link.
void Debug_NetworkPoll() {}

// debug: the bytecode interpreter.
void VM_RunCode(CInstance*, CInstance*, RValue*, CCode*, VxObjectBase*, int, RValue*, RValue*) {
  Runtime_ReportError("%s", "bytecode needs the interpreter, which this runner lacks");
}


