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



// runner/main: the report goes with the thrown value; the error form and the context line come
// with the error reporter.
void RaiseRuntimeError(const char* message, bool, bool noThrow) {
  if (noThrow) {
    ErrorConsole_Printf("%s\n", message);
    return;
  }
  RValue text;
  text.flags = 0;
  RValue_InitString(&text, message);
  VxBWSException exception(text);
  RValue_Release(&text);
  throw exception;
}



namespace bw {
// Debugging: no source texts of code numbers yet.
const char* DebugInfo_GetCodeText(int32_t) { return nullptr; }
// Debugging: there is no interpreter in the tree yet, so bytecode units run nothing.
void Interpreter_RunUnit(CCode*, CInstance*, CInstance*, RValue*, int) {}
}  // namespace bw

