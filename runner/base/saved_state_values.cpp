// The typed values of a saved game state (saved_state_values.h).
#include "runner/base/saved_state_values.h"

#include <cstdlib>

#include "runner/io/buffer.h"
#include "runner/value/heap/string_values.h"

namespace bw {

void SavedState_PutInt(IBuffer* buffer, int32_t value) { Buffer_WriteNumber(buffer, buffer_s32, value); }

bool SavedState_GetInt(IBuffer* buffer, int32_t* out) {
  double d = 0;
  if (!Buffer_ReadNumber(buffer, buffer_s32, &d)) return false;
  *out = static_cast<int32_t>(d);
  return true;
}

bool SavedState_GetBool(IBuffer* buffer, bool* out) {
  int32_t v = 0;
  if (!SavedState_GetInt(buffer, &v)) return false;
  *out = v != 0;
  return true;
}

char* SavedState_GetText(IBuffer* buffer) {
  char* read = buffer->ReadStringCopy();
  if (read == nullptr) return nullptr;
  char* text = String_Duplicate(read);
  std::free(read);
  return text;
}

}  // namespace bw
