#pragma once
// Built-in function registry: one growing table of every routine that scripts can call by name and
// that the runner implements (built-ins, and internal "@@...@@" routines). An entry's index is the
// built-in's function id; entries are never removed or reordered during a run.
//
// Function ids, the id space that Function_Find returns and that calls use:
//   0 .. count-1     a built-in (table index)
//   100000 + n       script function n
//   500000 + n       extension function n
//   -1               no function

#include <cstdint>

#include "runner/value/heap/rvalue.h"

constexpr int32_t FUNCTION_ID_SCRIPT_BASE = 100000;
constexpr int32_t FUNCTION_ID_EXTENSION_BASE = 500000;

struct BuiltinFunctionEntry {
  const char* name;        // the registrant's text, not copied: it must live for the whole run
  BuiltinRoutine routine;  // (result, self, other, argc, args)
  int32_t argc;            // -1 = any number; stored only, calls are not checked against it
};

namespace bw {
// Appends {name, routine, argc}. The fourth argument is accepted and ignored. No duplicate test.
void Function_Add(const char* name, BuiltinRoutine routine, int argc, int hint = 1);

// The id of a callable name: a script first, then an extension function, then the first built-in
// with exactly that name. False with id -1 when there is none (or for a null or empty name).
// (callable_names.cpp: it asks the scripts, which stand above this table.)
bool Function_Find(const char* name, int* id);

// Copies the entry's fields for 0 <= index < count; otherwise the outputs are left untouched.
void Function_GetInfo(int index, const char** name, BuiltinRoutine* routine, int* argc);

// Gives the first entry named exactly `name` the new routine; returns its index, or -1 (and changes
// nothing) when no entry has the name.
int Function_Replace(const char* name, BuiltinRoutine routine);

// Frees the table; count and capacity become 0.
void Function_Clear();

// The extension functions' ids by name, which Function_Find answers with. The extension packages'
// reader (runner/extensions) publishes them as it reads or drops the packages, in package, file and
// function order: the first function of a name keeps it.
void Value_ClearExtensionFunctions();
void Value_AddExtensionFunction(const char* name, int32_t id);
// The number of the extension function published first under `name`, or -1.
int32_t Value_FindExtensionFunction(const char* name);
// The index of the first built-in registered under `name` exactly, or -1.
int Value_FindBuiltin(const char* name);

// A built-in's direct form, for the few built-ins that scripts call once per cell or element in
// their loops: it answers a call by id from the caller's own argument values, without the copy
// into a contiguous array, the reset result or the current built-in. It reads every argument
// before it writes the result (the result may be one of them), never writes an argument, reports
// nothing, and answers only what its routine would answer the same way: then it stores the whole
// result and returns true. Otherwise it returns false having changed nothing, and the call goes
// on to the routine as every call does. It is only given a result that holds no reference.
//
// A direct form is set for one argument count, up to kDirectFormArgs, and is offered only calls
// with exactly that many arguments: the count is known where the call is written, so choosing
// the form costs nothing and the form needs no test of it. The argument pointers come in
// registers (null past the count). A call site builds its pointers where the compiler sees
// them, so passing them costs an address each and the form loads none.
constexpr int kDirectFormArgs = 4;
using BuiltinDirectForm = bool (*)(RValue& result, const RValue* a0, const RValue* a1, const RValue* a2,
                                   const RValue* a3);

struct BuiltinFunctionTable {
  BuiltinFunctionEntry* entries;
  int32_t count;
  int32_t capacity;
  // For each argument count 0 to kDirectFormArgs, beside the entries, index for index: the
  // entry's direct form for calls with that many arguments, or null (most have none).
  BuiltinDirectForm* directForms[kDirectFormArgs + 1];
};

// Calls by id go straight to entries[id]; read-only once start-up registration is done.
extern BuiltinFunctionTable g_builtinFunctions;

// Gives the first entry named exactly `name` a direct form for its present routine, for calls
// with `argc` arguments (a later Function_Replace with another routine drops it); returns its
// index, or -1 (and changes nothing) when no entry has the name or argc is outside 0 to
// kDirectFormArgs.
int Value_FunctionSetDirectForm(const char* name, int argc, BuiltinDirectForm form);

// The built-in being called, named by the readers' error texts. Every built-in call sets it, so
// it is a plain record read and written inline.
extern const BuiltinFunctionEntry* g_currentBuiltin;
inline const BuiltinFunctionEntry* Value_CurrentBuiltin() { return g_currentBuiltin; }
// Returns the previous one.
inline const BuiltinFunctionEntry* Value_SetCurrentBuiltin(const BuiltinFunctionEntry* entry) {
  const BuiltinFunctionEntry* previous = g_currentBuiltin;
  g_currentBuiltin = entry;
  return previous;
}

// Makes the entry current for error texts and restores the previous one on every exit.
class CurrentBuiltinScope {
 public:
  explicit CurrentBuiltinScope(const BuiltinFunctionEntry* entry)
      : previous_(Value_SetCurrentBuiltin(entry)) {}
  ~CurrentBuiltinScope() { g_currentBuiltin = previous_; }
  CurrentBuiltinScope(const CurrentBuiltinScope&) = delete;
  CurrentBuiltinScope& operator=(const CurrentBuiltinScope&) = delete;

 private:
  const BuiltinFunctionEntry* previous_;
};

}  // namespace bw
