#include "runner/value/strings/string_parse.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace bw {
namespace {

bool g_strict = true;

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a '_' separated group may start at c, by radix.
inline bool GroupStarts(char c, int radix) {
  switch (radix) {
    case 2:
      return c == '0' || c == '1';
    case 16:
      // Only a decimal digit or an upper-case letter opens a group; the group itself may go on
      // with lower-case letters.
      return IsDecimalDigit(c) || (c >= 'A' && c <= 'F');
    default:
      return IsDecimalDigit(c);
  }
}

inline uint64_t PowU64(uint64_t base, int exponent) {
  uint64_t r = 1;
  while (exponent-- > 0) r *= base;
  return r;
}

// Reads '_' groups after the digits at *pos: value = value * radix^(group length) + group. Stops
// at the first character that is neither '_' nor the start of a group; the underscores before it
// count as read.
uint64_t ReadGroups64(uint64_t value, const char** pos, int radix) {
  const char* p = *pos;
  while (*p == '_') {
    while (*p == '_') ++p;
    if (!GroupStarts(*p, radix)) break;
    char* end = nullptr;
    const long long group = std::strtoll(p, &end, radix);
    const int length = static_cast<int>(end - p);
    value = value * PowU64(static_cast<uint64_t>(radix), length) + static_cast<uint64_t>(group);
    p = end;
  }
  *pos = p;
  return value;
}

uint32_t ReadGroups32(uint32_t value, const char** pos, int radix) {
  const char* p = *pos;
  while (*p == '_') {
    while (*p == '_') ++p;
    if (!GroupStarts(*p, radix)) break;
    char* end = nullptr;
    const long group = std::strtol(p, &end, radix);
    const int length = static_cast<int>(end - p);
    value = value * static_cast<uint32_t>(PowU64(static_cast<uint64_t>(radix), length)) +
            static_cast<uint32_t>(group);
    p = end;
  }
  *pos = p;
  return value;
}

// The prefix forms: radix 2 for "0b", 16 for "0x", 0 for none.
inline int PrefixRadix(const char* text) {
  if (text[0] != '0') return 0;
  if (text[1] == 'b') return 2;
  if (text[1] == 'x') return 16;
  return 0;
}

// The standard signed 32-bit conversion saturates at the 32-bit limits.
inline int32_t SaturatingStrtol32(const char* p, char** end, int radix) {
  const long long v = std::strtoll(p, end, radix);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The unsigned 64-bit read of a prefixed or decimal text with its groups. Returns the position
// after the number (== start when nothing was read).
const char* ReadUnsigned64(int radix, const char* digits, uint64_t* out) {
  char* end = nullptr;
  uint64_t value = std::strtoull(digits, &end, radix);
  const char* p = end;
  value = ReadGroups64(value, &p, radix);
  *out = value;
  return p;
}

}  // namespace

void Value_SetStrictNumberParsing(bool strict) { g_strict = strict; }
bool Value_StrictNumberParsing() { return g_strict; }
}  // namespace bw

bool bw::String_ToReal(const char* text, double* out) {
  using bw::PrefixRadix;
  using bw::ReadUnsigned64;
  using bw::g_strict;
  *out = 0.0;
  if (text == nullptr) return false;
  const char* end;
  const int radix = PrefixRadix(text);
  if (radix != 0) {
    uint64_t value = 0;
    end = ReadUnsigned64(radix, text + 2, &value);
    *out = static_cast<double>(value);
    if (end == text + 2) return false;
  } else {
    char* e = nullptr;
    *out = std::strtod(text, &e);
    end = e;
    if (end == text) {
      if (std::strncmp(text, "ref ", 4) != 0) return false;
      *out = std::strtod(text + 4, &e);
      end = e;
      if (end == text + 4) return false;
    }
  }
  return !(g_strict && *end != 0);
}

bool bw::String_ToInt64(const char* text, int64_t* out) {
  using bw::PrefixRadix;
  using bw::ReadUnsigned64;
  using bw::g_strict;
  *out = 0;
  if (text == nullptr) return false;
  const int radix = PrefixRadix(text);
  const char* digits = radix != 0 ? text + 2 : text;
  uint64_t value = 0;
  const char* end = ReadUnsigned64(radix != 0 ? radix : 10, digits, &value);
  *out = static_cast<int64_t>(value);
  if (end == digits) return false;
  return !(g_strict && *end != 0);
}

bool bw::String_ToInt32(const char* text, int32_t* out) {
  using bw::PrefixRadix;
  using bw::ReadGroups32;
  using bw::SaturatingStrtol32;
  *out = 0;
  if (text == nullptr) return false;
  const int radix = PrefixRadix(text);
  const char* digits = radix != 0 ? text + 2 : text;
  char* e = nullptr;
  const int32_t first = SaturatingStrtol32(digits, &e, radix != 0 ? radix : 10);
  const char* end = e;
  const uint32_t value = ReadGroups32(static_cast<uint32_t>(first), &end, radix != 0 ? radix : 10);
  *out = static_cast<int32_t>(value);
  if (end == digits) return false;
  return *end == 0;
}

bool bw::String_ToBool(const char* text, bool* out) {
  if (text == nullptr) return false;
  double value = 0.0;
  if (String_ToReal(text, &value)) {
    *out = value > 0.5;
    return true;
  }
  if (strcasecmp(text, "true") == 0) {
    *out = true;
    return true;
  }
  if (strcasecmp(text, "false") == 0) {
    *out = false;
    return true;
  }
  return false;
}

bool bw::Char_IsRadixDigit(int ch, int radix) {
  static const char kLower[] = "0123456789abcdefghijklmnopqrstuv";
  static const char kUpper[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (ch <= 0 || radix <= 0) return false;
  const int lower = radix < 32 ? radix : 32;
  const int upper = radix < 36 ? radix : 36;
  for (int i = 0; i < lower; ++i)
    if (kLower[i] == ch) return true;
  for (int i = 0; i < upper; ++i)
    if (kUpper[i] == ch) return true;
  return false;
}

bool bw::Double_IsNonFinite(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return (bits & 0x7ff0000000000000ull) == 0x7ff0000000000000ull;
}
