#include "runner/value/seams_value.h"

#include <cmath>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runner/value/memory_manager.h"
#include "runner/value/runtime_error.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_array.h"
#include "runner/value/shared_string.h"
#include "runner/value/vx_exception.h"



namespace bw {
// Debugging: no source texts of code numbers yet.
const char* DebugInfo_GetCodeText(int32_t) { return nullptr; }
// Debugging: there is no interpreter in the tree yet, so bytecode units run nothing.
void Interpreter_RunUnit(CCode*, CInstance*, CInstance*, RValue*, int) {}
}  // namespace bw

