#pragma once
// The typed values a saved game state is written in and read back from: whole numbers as signed
// 32-bit values, flags as 0 or 1, texts as the buffer's strings.

#include <cstdint>

class IBuffer;

namespace bw {
void Base_SavedStatePutInt(IBuffer* buffer, int32_t value);
// False when the stream ended or the value read is no number.
bool Base_SavedStateGetInt(IBuffer* buffer, int32_t* out);
bool Base_SavedStateGetBool(IBuffer* buffer, bool* out);
// A text of the stream as an owned runtime text; null when the stream holds none.
char* Base_SavedStateGetText(IBuffer* buffer);
}  // namespace bw
