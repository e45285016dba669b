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

#include "runner/value/rvalue.h"

constexpr int32_t FUNCTION_ID_SCRIPT_BASE = 100000;
constexpr int32_t FUNCTION_ID_EXTENSION_BASE = 500000;

struct BuiltinFunctionEntry {
  const char* name;        // the registrant's text, not copied: it must live for the whole run
  BuiltinRoutine routine;  // (result, self, other, argc, args)
  int32_t argc;            // -1 = any number; stored only, calls are not checked against it
};

// Appends {name, routine, argc}. The fourth argument is accepted and ignored. No duplicate test.
void Function_Add(const char* name, BuiltinRoutine routine, int argc, int hint = 1);

// The id of a callable name: a script first, then an extension function, then the first built-in
// with exactly that name. False with id -1 when there is none (or for a null or empty name).
bool Function_Find(const char* name, int* id);

// Copies the entry's fields for 0 <= index < count; otherwise the outputs are left untouched.
void Function_GetInfo(int index, const char** name, BuiltinRoutine* routine, int* argc);

// Gives the first entry named exactly `name` the new routine; returns its index, or -1 (and changes
// nothing) when no entry has the name.
int Function_Replace(const char* name, BuiltinRoutine routine);

// Frees the table; count and capacity become 0.
void Function_Clear();

namespace bw {

struct BuiltinFunctionTable {
  BuiltinFunctionEntry* entries;
  int32_t count;
  int32_t capacity;
};

// Calls by id go straight to entries[id]; read-only once start-up registration is done.
extern BuiltinFunctionTable g_builtinFunctions;

}  // namespace bw
