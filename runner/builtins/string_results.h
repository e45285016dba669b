#pragma once
// How the string built-ins build their texts and set their results: every result is a new value
// (a string of reference count 1, a real or a bool) written over the preset result.

#include <cstdint>
#include <cstring>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_text.h"

namespace bw {

inline void Builtins_StringBuilderAppendBytes(StringBuilder* sb, const char* bytes, size_t n) {
  if (n == 0) return;
  char* at = StringBuilder_Reserve(sb, static_cast<int32_t>(n));
  if (at == nullptr) return;
  std::memcpy(at, bytes, n);
  sb->length += static_cast<int32_t>(n);
  sb->text[sb->length] = 0;
}

// result becomes a new string that takes over the builder's text (empty text when it has none);
// the builder is left empty.
void Builtins_SetStringResultFromBuilder(RValue& result, StringBuilder* sb);
// result becomes a new string holding `length` bytes of text.
void Builtins_SetStringResult(RValue& result, const char* text, size_t length);
inline void Builtins_SetStringResult(RValue& result, const char* text) {
  Builtins_SetStringResult(result, text, std::strlen(text));
}

// A builder freed on every way out (argument readers and called scripts may throw).
struct ScopedBuilder {
  StringBuilder sb{nullptr, 0, 0};
  ScopedBuilder() = default;
  ScopedBuilder(const ScopedBuilder&) = delete;
  ScopedBuilder& operator=(const ScopedBuilder&) = delete;
  ~ScopedBuilder() { StringBuilder_Free(&sb); }
  void Append(const char* bytes, size_t n) { Builtins_StringBuilderAppendBytes(&sb, bytes, n); }
  void Append(const char* text) { Builtins_StringBuilderAppendBytes(&sb, text, std::strlen(text)); }
  // Hands the text over (an empty text when nothing was appended); the builder is left empty.
  char* Release(int32_t* length) {
    char* text = sb.text != nullptr ? sb.text : String_Duplicate("");
    *length = sb.length;
    sb = StringBuilder{nullptr, 0, 0};
    return text;
  }
};

// result becomes a new string over a memory-manager text of `length` bytes, which it takes over.
// A null text (out of memory) leaves the result as it stood.
inline void Builtins_AdoptStringResult(RValue& result, char* text, size_t length) {
  if (text == nullptr) return;
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_STRING;
  result.str = Value_SharedStringAdopt(text, static_cast<uint32_t>(length));
}

// A real read as a count or index: truncated toward zero, NaN as 0, saturated at +-2^62 so that
// sums of two never overflow.
inline int64_t Builtins_TruncateToInt64(double d) {
  if (!(d == d)) return 0;
  constexpr double kLimit = 4611686018427387904.0;
  if (d >= kLimit) return int64_t{1} << 62;
  if (d <= -kLimit) return -(int64_t{1} << 62);
  return static_cast<int64_t>(d);
}


}  // namespace bw
