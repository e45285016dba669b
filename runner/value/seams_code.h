#pragma once
// What the code entry points, scripts and the object protocol use of their neighbours, gathered in
// one place: the neighbours' own headers, plus stand-ins for routines whose owners have not
// landed yet. Each stand-in names its owner; delete it when the owner's definition arrives.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/value/arg_readers.h"
#include "runner/value/array_access.h"
#include "runner/value/code_unit.h"
#include "runner/value/gc.h"
#include "runner/value/gc_thread.h"
#include "runner/value/globals.h"
#include "runner/value/memory_manager.h"
#include "runner/value/object_pool.h"
#include "runner/value/pointer_map.h"
#include "runner/value/property_map.h"
#include "runner/value/runtime_error.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_array.h"
#include "runner/value/seams_value.h"
#include "runner/value/shared_string.h"
#include "runner/value/stack_trace.h"
#include "runner/value/string_parse.h"
#include "runner/value/value_text.h"
#include "runner/value/variable_access.h"
#include "runner/value/variable_names.h"
#include "runner/value/vx_exception.h"
#include "runner/value/vx_object.h"

class CInstance;
class CScript;

namespace bw {

// binding: the compiled routine table, read here in one place whatever form its records take.
const CompiledRoutineEntry* CompiledEntries(int32_t* count);
CompiledRoutine CompiledEntryRoutine(const CompiledRoutineEntry* entry);
// Test support: installs a table, and fills one entry.
void InstallCompiledEntries(CompiledRoutineEntry* entries, int32_t count);
void FillCompiledEntry(CompiledRoutineEntry* entry, const char* name, CompiledRoutine routine);

// loader: whether the game data has a CODE chunk.
bool DataHasCodeChunk();
extern bool g_dataHasCodeChunk;
// loader: the local-variable slot count of the variable chunk (size of script call frames).
int32_t LocalSlotCount();
extern int32_t g_localSlotCount;
// loader: instance variable count of the variable chunk.
uint32_t InstanceVariableCount();

// error reporting (main): the last error text, read by the compile-error report.
const char* LastErrorText();
void SetLastErrorText(const char* text);
// process (main): the pending room change asks the game to end (-100).
bool GameEndRequested();
extern int32_t g_pendingRoomChange;
// process (main): ends the launch with the exit code (throws LaunchExit, which the launch loop
// catches; it stops the runner's threads and returns the code).
[[noreturn]] void Process_Exit(int code);

// debugger (debug): the wait-for-debugger request and the connection state.
bool Debugger_WaitRequested();
bool Debugger_Connected();

// interpreter (debug): exception unwinding, try records and the running function.
bool Interpreter_Unwinding();
bool Interpreter_CatchPending();
void Interpreter_PushTry(int32_t catchAddress, int32_t finallyAddress);
void Interpreter_PopTry();
CScript* Interpreter_CurrentScript();

// rooms: the current room's active instance list, in list order. Until rooms exist it is the list
// below, which whoever creates the room's instances fills.
const std::vector<CInstance*>& Room_ActiveInstances();
extern std::vector<CInstance*> g_roomActiveInstances;

// instances: frame lists that `with` also consults.
const std::vector<CInstance*>& Frame_PendingActivations();
const std::vector<CInstance*>& Frame_PendingObjectChanges();
// instances: record fields the entry points read.
uint32_t Instance_Flags(const CInstance* inst);
int32_t Instance_Id(const VxObjectBase* inst);
int32_t Instance_ObjectIndex(const CInstance* inst);
CInstance* Instance_FindById(int32_t id);
// Whether the instance's object is objectIndex or descends from it.
bool Instance_IsOfObject(const CInstance* inst, int32_t objectIndex);
bool Object_Exists(int32_t objectIndex);
const char* Object_Name(int32_t objectIndex);
// physics: destroys and frees an instance's body (global container removal).
void Instance_DestroyPhysicsBody(VxObjectBase* inst);

// The object index of the instance whose variables are being accessed, -1 when none.
int32_t CurrentInstanceObjectIndex();

// sequences: makes an object a plain struct (extensible, standard hooks, the struct prototype).
void Struct_InitPlain(VxObjectBase* obj);

inline VxObjectBase* GlobalObject() { return g_globalObject; }

// Makes the entry current for error texts and restores the previous one on every exit.
class CurrentBuiltinScope {
 public:
  explicit CurrentBuiltinScope(const BuiltinFunctionEntry* entry)
      : previous_(SetCurrentBuiltin(entry)) {}
  ~CurrentBuiltinScope() { SetCurrentBuiltin(previous_); }
  CurrentBuiltinScope(const CurrentBuiltinScope&) = delete;
  CurrentBuiltinScope& operator=(const CurrentBuiltinScope&) = delete;

 private:
  const BuiltinFunctionEntry* previous_;
};

}  // namespace bw

// error reporting (main): shows an error text, ending the game when fatal.
void Error_Show(const char* text, bool fatal);
// debugger (debug): polls the debugger connection.
void Debug_NetworkPoll();
// interpreter (debug): runs a code unit's bytecode.
void VM_RunCode(CInstance* self, CInstance* other, RValue* result, CCode* code,
                VxObjectBase* locals, int argc, RValue* args, RValue* arguments);
