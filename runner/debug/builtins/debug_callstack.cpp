/*
 * Builds the script's view of the call stack from a linked list of entries. One walk from the head
 * counts them; a second writes a text for each, up to the requested maximum.
 */
#include "runner/debug/builtins/debug_callstack.h"

#include <string>

#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/memory/stack_trace.h"

void debug_get_callstack(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  int32_t maximum = argc > 0 ? bw::Arg_GetInt32(args, 0) : 100;
  // A negative maximum lists no entries.
  if (maximum < 0) maximum = 0;
  int32_t depth = 0;
  for (StackTraceEntry* e = bw::Value_StackTraceHead(); e != nullptr; e = e->prev) ++depth;
  const int32_t listed = depth < maximum ? depth : maximum;
  bw::RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = bw::ScriptArray_Create();
  // One element more than the entries listed; the loop leaves that last one as the resize made it.
  // Depth 3 with maximum 2 gives three elements.
  bw::Value_ScriptArrayResize(result.arr, listed + 1);
  StackTraceEntry* e = bw::Value_StackTraceHead();
  for (int32_t i = 0; i < listed; ++i, e = e->prev) {
    std::string text = e->name != nullptr ? e->name : "";
    if (e->line >= 0) text += ":" + std::to_string(e->line + 1);
    bw::RValue_InitString(&result.arr->elements[i], text.c_str());
  }
}
