#include "runner/value/seams_value.h"

#include <cmath>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runner/value/memory_manager.h"
#include "runner/value/runtime_error.h"
#include "runner/value/script_array.h"
#include "runner/value/shared_string.h"
#include "runner/value/vx_exception.h"


// Branch `code`: the number in a text (blanks around it allowed, "0x" hexadecimal, empty = 0,
// anything else NaN); no struct exists without the object model, so none converts.
int JS_ToNumber(RValue* out, const RValue* value, bool keepInteger) {
  out->flags = 0;
  out->kind = KIND_REAL;
  out->real = 0.0;
  switch (value->kind & KIND_MASK) {
    case KIND_REAL:
    case KIND_BOOL:
      out->real = value->real;
      return 0;
    case KIND_INT32:
      out->real = value->i32;
      return 0;
    case KIND_INT64:
      out->real = static_cast<double>(value->i64);
      return 0;
    case KIND_STRING: {
      const char* t = bw::StringText(value);
      if (t == nullptr) return 0;
      while (*t == ' ' || (*t >= '\t' && *t <= '\r')) ++t;
      if (*t == 0) return 0;
      char* end = nullptr;
      if (t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        const unsigned long long u = std::strtoull(t + 2, &end, 16);
        if (end == t + 2) end = const_cast<char*>(t);
        if (keepInteger && u > 0xffffffffull) {
          out->kind = KIND_INT64;
          out->i64 = static_cast<int64_t>(u);
        } else {
          out->real = static_cast<double>(u);
        }
      } else {
        out->real = std::strtod(t, &end);
      }
      if (end == t) {
        out->real = std::nan("");
        out->kind = KIND_REAL;
        return 0;
      }
      while (*end == ' ' || (*end >= '\t' && *end <= '\r')) ++end;
      if (*end != 0) {
        out->real = std::nan("");
        out->kind = KIND_REAL;
      }
      return 0;
    }
    case KIND_UNDEFINED:
      return 0;
    default:
      return 1;
  }
}

// Branch `code`: method objects need the object model.
void Method_CreateFromRoutine(RValue* value, CompiledRoutine, VxObjectBase*) {
  value->kind = KIND_UNDEFINED;
  value->i64 = 0;
  Runtime_ReportError("method values are not available yet");
}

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
// runner/main: the consoles write to standard output.
void MainConsole_Printf(const char* format, ...) {
  char line[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fputs(line, stdout);
  std::fflush(stdout);
}
void ErrorConsole_Write(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}
}  // namespace bw

namespace bw::seams_value_detail {
const CompiledRoutineEntry* g_routines = nullptr;
int32_t g_routineCount = 0;
const CodeChunkView* g_codeChunk = nullptr;
}  // namespace bw::seams_value_detail

namespace bw {
// runner/main: the table the compiled game hands over at load.
const CompiledRoutineEntry* CompiledRoutineTable(int32_t* count) {
  *count = seams_value_detail::g_routineCount;
  return seams_value_detail::g_routines;
}
void SetCompiledRoutineTable(const CompiledRoutineEntry* entries, int32_t count) {
  seams_value_detail::g_routines = entries;
  seams_value_detail::g_routineCount = count;
}
// runner/main: the loader's CODE chunk.
const CodeChunkView* GameData_CodeChunk() { return seams_value_detail::g_codeChunk; }
void SetGameDataCodeChunk(const CodeChunkView* view) { seams_value_detail::g_codeChunk = view; }
// runner/main: no debug-information file is loaded yet.
const uint32_t* DebugInfo_GetCodeRecord(int32_t) { return nullptr; }
const char* DebugInfo_GetCodeText(int32_t) { return nullptr; }
// Debugging: there is no interpreter in the tree yet, so bytecode units run nothing.
void Interpreter_RunUnit(CCode*, CInstance*, CInstance*, RValue*, int) {}
void Interpreter_FreeInstructionIndex(VMBuffer*) {}
}  // namespace bw

