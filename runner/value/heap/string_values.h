#pragma once
// String values: a value of the string kind over a shared text record (strings/shared_string.h),
// made, assigned and joined. What a value holds is released the way every kind is
// (rvalue_copy.h).

#include <cstdint>

#include "runner/value/heap/rvalue.h"
#include "runner/value/strings/shared_string.h"

namespace bw {
// v becomes a string over a new constant record (count 1) that points at `text` without copying.
// v's old content is not released. Returns the record (a null payload when it cannot be made).
SharedString* RValue_InitConstString(RValue* v, const char* text);
// v becomes a string over a new record holding a copy of `text`. v's old content is not released.
void RValue_InitString(RValue* v, const char* text);
// Releases v, sets it undefined with zero flags, then RValue_InitString.
void RValue_AssignString(RValue* v, const char* text);
// Releases v, clears its flags and makes it a string holding a further count of `record`.
void RValue_AssignSharedString(RValue* v, SharedString* record);
// v += src for two string values: a new record "v src"; v's old record is released.
void RValue_AppendString(RValue* v, const RValue* src);

// v becomes a string over a new record holding a copy of `length` bytes of `text` (no NUL needed).
void Value_RValueInitStringBytes(RValue* v, const char* text, uint32_t length);

// The text of a string value: null for a non-string or a null record.
inline const char* Value_StringText(const RValue* v) {
  return (v->kind & KIND_MASK) == KIND_STRING && v->str != nullptr ? v->str->text : nullptr;
}

}  // namespace bw
