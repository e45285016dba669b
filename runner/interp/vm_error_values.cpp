/*
 * Turns an error report into a script value and uses up the caller's stack line texts.
 */
#include "runner/interp/vm_error_values.h"

#include "runner/value/objects/exception_struct.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
RValue* Exception_MakeErrorValue(RValue* result, const char* message, const char* longMessage,
                                 const char* script, int32_t line, char** lines, int32_t count) {
  // Runs before the texts are read, so none of them may belong to the old value.
  RValue_ReleaseIfRef(result);
  bw::Exception_BuildStruct(result, message, longMessage, script, line, lines, count > 0 ? count : 0);
  for (int32_t i = 0; i < count; ++i) {
    MemoryManager::Free(lines[i]);
    lines[i] = nullptr;
  }
  return result;
}
}  // namespace bw
