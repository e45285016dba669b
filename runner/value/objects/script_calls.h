#pragma once
// Calling method values with an argument array, callability of values, the script exception path
// and the internal "@@...@@" built-ins that give compiled and interpreted code the language's
// operators (new, instanceof, typeof, delete, throw, literals, statics, self/other/global).

#include <cstddef>

#include "runner/value/heap/rvalue.h"

class VxObjectBase;
class CInstance;
class CScriptRef;

namespace bw {
int Method_Invoke(CInstance* self, RValue* result, const RValue* method, int argc, RValue* args);
// The same for callers that hold self as an object, or have no self at all.
inline int Method_Invoke(VxObjectBase* self, RValue* result, const RValue* method, int argc,
                              RValue* args) {
  return Method_Invoke(reinterpret_cast<CInstance*>(self), result, method, argc, args);
}
inline int Method_Invoke(std::nullptr_t, RValue* result, const RValue* method, int argc,
                              RValue* args) {
  return Method_Invoke(static_cast<CInstance*>(nullptr), result, method, argc, args);
}
int Method_InvokeWithOther(CInstance* self, CInstance* other, RValue* result, const RValue* method,
                                int argc, RValue* args);
// 0; a script exception leaves through it as a C++ exception (see Exception_Raise).
int Method_CallObject(CInstance* self, CInstance* other, RValue* result, CScriptRef* method,
                           int argc, RValue* args);

void PropertyPair_CallGetter(CInstance* self, RValue* result, const RValue* pair);
void PropertyPair_CallSetter(CInstance* self, const RValue* value, const RValue* pair);

void Arguments_Create(RValue* out, VxObjectBase* function, int argc, RValue* args,
                           bool omitCallee);

bool RValue_IsCallableRef(const RValue* v);

// These return only when an interpreter frame takes the exception (execution resumes at its
// handler) or while error reporting is suppressed.
void Exception_ThrowValue(const RValue* value);
void Exception_ThrowReferenceError(const char* message);
void Exception_Raise();

CInstance* InstanceIterator_FirstOf(CInstance* self, CInstance* other, int target);

void RValue_TakeReferenceAlt3(RValue* dst, const RValue* src);

void InternalBuiltins_Register();

// Method calls keep the variable id of "length" once looked up; a launch's end forgets it, since
// the next launch names its variables afresh.
void Value_ScriptCallsForgetLengthId();

// The thrown value of the exception in flight and whether one is pending.
struct PendingException {
  RValue value;
  bool pending;
  void* catchingFrame;
};
extern PendingException g_pendingException;

// The script-set unhandled-exception handler (undefined at start).
extern RValue g_unhandledExceptionHandler;

}  // namespace bw
