#pragma once
// Stand-ins for routines that other parts of the runtime own and that are not in the tree yet.
// Each entry names its owner; delete it when the owner's definition arrives.

#include <cstddef>
#include <cstdint>

// The compiled routine table and the CODE chunk view, as the loader publishes them; the consoles
// and error reports through the runtime's hook table.
#include "runner/value/compiled_code.h"
#include "runner/value/runtime_hooks.h"
#include "runner/value/rvalue.h"

class CCode;

namespace bw {

// Debugging (debug information): the source text of a code number; null when there is none.
const char* DebugInfo_GetCodeText(int32_t index);

// Debugging (interpreter and profiler): runs a unit's bytecode with the published script
// arguments inside a profiler section.
void Interpreter_RunUnit(CCode* unit, CInstance* self, CInstance* other, RValue* result, int argc);

}  // namespace bw
