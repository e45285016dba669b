#pragma once
// The fixed entry points that compiled script routines call for everything that is not plain value
// arithmetic: built-in calls by table index, method calls, struct and method construction,
// constructor bodies and script argument arrays. The `with` loops and variable reads by target
// walk instances: runner/instance/with_iteration.h, runner/instance/target_variable_access.h.
//
// Self and other travel as `CInstance*` through every routine signature, but either may point at
// any script object (a struct inside a `with` or a method bound to one); code that needs the object
// model goes through `bw::Value_AsObject`.

#include <cstdint>

#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/struct_making.h"

class VxObjectBase;
class CInstance;
class CScriptRef;

// Argument storage of a script call: count value pointers followed by count values; pointer i
// points at value i.
struct ScriptArgs {
  int32_t count;
  void* storage;
};

namespace bw {
// A bitwise copy of an argument as payload, flags and kind words. Callers write values in those
// pieces (or flags and kind as one word) just before the call, and a load wider than the store
// that wrote its bytes cannot take them from it: the copy reads no wider than they were written.
inline void Value_CopyArgument(RValue* dst, const RValue* src) {
  uint64_t payload;
  uint32_t flags, kind;
  __builtin_memcpy(&payload, &src->i64, 8);
  __builtin_memcpy(&flags, &src->flags, 4);
  __builtin_memcpy(&kind, &src->kind, 4);
  // Kept as three moves: the compiler would otherwise join them into wider ones.
  __asm__("" : "+r"(payload), "+r"(flags), "+r"(kind));
  __builtin_memcpy(&dst->i64, &payload, 8);
  __builtin_memcpy(&dst->flags, &flags, 4);
  __builtin_memcpy(&dst->kind, &kind, 4);
}

// Arguments a built-in call copies into its own frame; calls with more take the general path.
constexpr int kBuiltinCallInlineArgs = 8;
// The whole built-in call, every case: an index outside the table, any argument count, a result
// holding a reference.
RValue& Value_BuiltinCallGeneral(CInstance* self, CInstance* other, RValue& result, int argc, int index,
                            RValue** args);

// A built-in call by function id, as compiled routines make it once per script call: the
// arguments are copied bitwise into a contiguous array (the built-in reads them without owning
// them), the result is reset to undefined (what it held is released when the call ends), the
// entry becomes the current built-in for error texts, and its routine runs. The common case (an
// index in the table, a few arguments, a result that holds no reference) is written inline so
// that a call costs little more than the routine's own work; in it, an entry with a direct form
// (function_registry.h) is first offered the caller's own values, and what it answers needs
// none of the rest.
inline RValue& Builtin_Call(CInstance* self, CInstance* other, RValue& result, int argc, int index,
                            RValue** args) {
  if (uint32_t(argc) > uint32_t(bw::kBuiltinCallInlineArgs)) [[unlikely]]
    return bw::Value_BuiltinCallGeneral(self, other, result, argc, index, args);
  if (uint32_t(index) >= uint32_t(bw::g_builtinFunctions.count) || bw::Value_KindMayBeReleased(result.kind)) [[unlikely]] {
    // The general call is given a copy of the pointers, never the caller's own array: that array
    // then reaches no call out of line, so the compiler knows every call leaves it unchanged
    // and a loop of calls need not read it back after each one.
    RValue* pointers[bw::kBuiltinCallInlineArgs];
    for (int i = 0; i < argc; ++i) pointers[i] = args[i];
    return bw::Value_BuiltinCallGeneral(self, other, result, argc, index, pointers);
  }
  if (argc <= bw::kDirectFormArgs) {
    if (const bw::BuiltinDirectForm direct = bw::g_builtinFunctions.directForms[argc][index]) {
      if (direct(result, argc > 0 ? args[0] : nullptr, argc > 1 ? args[1] : nullptr,
                 argc > 2 ? args[2] : nullptr, argc > 3 ? args[3] : nullptr)) [[likely]]
        return result;
    }
  }
  RValue values[bw::kBuiltinCallInlineArgs];
#pragma GCC unroll 8
  for (int i = 0; i < argc; ++i) bw::Value_CopyArgument(&values[i], args[i]);
  bw::Value_InitUndefined(&result);
  const BuiltinFunctionEntry* entry = &bw::g_builtinFunctions.entries[index];
  bw::CurrentBuiltinScope current(entry);
  entry->routine(result, self, other, argc, values);
  return result;
}
RValue& Method_Call(CInstance* self, CInstance* other, RValue& result, int argc,
                         const RValue& callee, RValue** args);

void Constructor_Begin(VxObjectBase* newStruct, VxObjectBase* statics);


void ScriptArgs_Build(ScriptArgs* args, int given, int declared, RValue** values);
void ScriptArgs_Free(ScriptArgs* args);

[[noreturn]] void Exception_ReportUnhandled(const RValue& exception);

// Constructor calls made through `new`; `new`, script_execute and the interpreter set it to 1
// around a call and restore it afterwards.
extern int32_t g_pendingNewCount;

// Options flag word bit 32 set turns off "a bound method's other is the caller's self".
extern bool g_methodOtherIsCallerSelf;

// The process exit code recorded before the process ends.
extern int32_t g_exitCode;

}  // namespace bw
