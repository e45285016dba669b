#pragma once
// The fixed entry points that compiled script routines call for everything that is not plain value
// arithmetic: built-in calls by table index, method calls, struct and method construction,
// constructor bodies and script argument arrays. The `with` loops and variable reads by target
// walk instances: runner/instance/with_iteration.h, runner/instance/target_variable_access.h.
//
// Self and other travel as `CInstance*` through every routine signature, but either may point at
// any script object (a struct inside a `with` or a method bound to one); code that needs the object
// model goes through `bw::AsObject`.

#include <cstdint>

#include "runner/value/member_slots.h"
#include "runner/value/rvalue.h"

class VxObjectBase;
class CInstance;
class CScriptRef;

// Argument storage of a script call: count value pointers followed by count values; pointer i
// points at value i.
struct ScriptArgs {
  int32_t count;
  void* storage;
};

RValue& Builtin_Call(CInstance* self, CInstance* other, RValue& result, int argc, int index,
                     RValue** args);
RValue& Method_Call(CInstance* self, CInstance* other, RValue& result, int argc,
                    const RValue& callee, RValue** args);

VxObjectBase* Script_GetStatics(int functionId);
VxObjectBase* Prototype_Create();
void Constructor_Begin(VxObjectBase* newStruct, VxObjectBase* statics);

void RValue_InitNewStruct(RValue* v);
void RValue_InitNewMethod(RValue* v);
void Method_CreateFromRoutine(RValue* v, CompiledRoutine routine, VxObjectBase* self);
VxObjectBase* Locals_Create(int n);

void ScriptArgs_Build(ScriptArgs* args, int given, int declared, RValue** values);
void ScriptArgs_Free(ScriptArgs* args);


[[noreturn]] void Exception_ReportUnhandled(const RValue& exception);

namespace bw {

// Constructor calls made through `new`; `new`, script_execute and the interpreter set it to 1
// around a call and restore it afterwards.
extern int32_t g_pendingNewCount;

// Options flag word bit 32 set turns off "a bound method's other is the caller's self".
extern bool g_methodOtherIsCallerSelf;

// The process exit code recorded before the process ends.
extern int32_t g_exitCode;

// Drops the remembered static structs (the script table they belong to is going).
void Statics_ForgetAll();

inline VxObjectBase* AsObject(CInstance* p) { return reinterpret_cast<VxObjectBase*>(p); }
inline CInstance* AsInstance(VxObjectBase* p) { return reinterpret_cast<CInstance*>(p); }

}  // namespace bw
