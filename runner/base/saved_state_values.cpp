// The typed values of a saved game state (saved_state_values.h).
#include "runner/base/saved_state_values.h"

#include <cstdlib>

#include "runner/io/buffer.h"
#include "runner/value/heap/string_values.h"

namespace bw {

void Base_SavedStatePutInt(IBuffer* buffer, int32_t value) { Io_BufferWriteNumber(buffer, buffer_s32, value); }

// The number passes through a double, which holds every 32-bit integer exactly. On failure *out
// keeps its old value.
bool Base_SavedStateGetInt(IBuffer* buffer, int32_t* out) {
  double d = 0;
  if (!Io_BufferReadNumber(buffer, buffer_s32, &d)) return false;
  *out = static_cast<int32_t>(d);
  return true;
}

// Any non-zero number reads as true; *out is untouched on failure.
bool Base_SavedStateGetBool(IBuffer* buffer, bool* out) {
  int32_t v = 0;
  if (!Base_SavedStateGetInt(buffer, &v)) return false;
  *out = v != 0;
  return true;
}

char* Base_SavedStateGetText(IBuffer* buffer) {
  char* read = buffer->ReadStringCopy();
  if (read == nullptr) return nullptr;
  // The buffer's copy belongs to this function and is freed once the runtime text has been made.
  char* text = String_Duplicate(read);
  std::free(read);
  return text;
}

}  // namespace bw
