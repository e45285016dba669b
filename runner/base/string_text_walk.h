#pragma once
// Walking script texts character by character. A character's byte length follows from its first
// byte alone (below 0x80: 1; 11110xxx: 4; else bit 0x20 set: 3; else 2), with no look at the bytes
// after it, so stray continuation bytes count as characters of their own. Every step stops at the
// terminator: a text that ends inside a multi-byte sequence is never read past its NUL.

#include <cstdint>
#include <cstring>


namespace bw {

inline int32_t Base_Utf8SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xF8) == 0xF0) return 4;
  return (b & 0x20) != 0 ? 3 : 2;
}

// The start of the next character, or the terminator when the text ends first; a cursor on the
// terminator stays there.
inline const char* Base_Utf8Step(const char* p) {
  const unsigned char b = static_cast<unsigned char>(*p);
  if (b == 0) return p;
  if (b < 0x80) return p + 1;
  const int32_t n = Base_Utf8SequenceLength(b);
  for (int32_t i = 1; i < n; ++i)
    if (p[i] == 0) return p + i;
  return p + n;
}

// Steps k characters from p. *reachedEnd is set when a step was still due with the cursor on the
// terminator (so a cursor that lands exactly on it after k steps has not reached it).
inline const char* Base_Utf8Walk(const char* p, int64_t k, bool* reachedEnd) {
  *reachedEnd = false;
  for (int64_t i = 0; i < k; ++i) {
    if (*p == 0) {
      *reachedEnd = true;
      return p;
    }
    p = Base_Utf8Step(p);
  }
  return p;
}

// The code point at p by the first-byte rule; bytes missing before the terminator count as 0.
inline uint32_t Base_Utf8DecodeBounded(const char* p) {
  const auto byte = [p](int32_t i) -> uint32_t {
    for (int32_t j = 1; j <= i; ++j)
      if (p[j] == 0) return 0;
    return static_cast<unsigned char>(p[i]);
  };
  const uint32_t b0 = static_cast<unsigned char>(*p);
  switch (Base_Utf8SequenceLength(static_cast<unsigned char>(b0))) {
    case 1: return b0;
    case 2: return ((b0 & 0x1F) << 6) + (byte(1) & 0x3F);
    case 3: return ((b0 & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((b0 & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
             (byte(3) & 0x3F);
  }
}

// Whether the character at p has all its bytes before the terminator.
inline bool Base_Utf8IsWhole(const char* p) {
  return *p != 0 && Base_Utf8Step(p) - p == Base_Utf8SequenceLength(static_cast<unsigned char>(*p));
}

inline bool Base_Utf8IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Whether `sub` (subLength bytes) matches at p with all of it inside the text ending at end.
inline bool Base_BytesMatchAt(const char* p, const char* end, const char* sub, size_t subLength) {
  return static_cast<size_t>(end - p) >= subLength && std::memcmp(p, sub, subLength) == 0;
}

}  // namespace bw
