// UTF-8 routines (see utf8_text.h).
#include "runner/base/utf8_text.h"

#include <cstring>
#include <cwctype>

#include "runner/base/string_text_walk.h"

// The caller must have room for up to four bytes. Each continuation byte carries six bits, highest
// first: 0x20AC is written as E2 82 AC.
void bw::Utf8_PutChar(char** cursor, uint32_t cp) {
  auto* p = reinterpret_cast<unsigned char*>(*cursor);
  if (cp < 0x80) {
    *p++ = static_cast<unsigned char>(cp);
  } else if (cp < 0x800) {
    *p++ = static_cast<unsigned char>(0xC0 | (cp >> 6));
    *p++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *p++ = static_cast<unsigned char>(0xE0 | (cp >> 12));
    *p++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  } else {
    *p++ = static_cast<unsigned char>(0xF0 | ((cp >> 18) & 7));
    *p++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    *p++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  }
  *cursor = reinterpret_cast<char*>(p);
}

// A sequence cut short by the terminator ends before it (the missing bytes count as 0), so no walk
// ever steps over the end of a text. The terminator itself is read like any single-byte character.
uint32_t bw::Utf8_GetChar(const char** cursor) {
  const char* p = *cursor;
  // The terminator takes this path too, leaving the cursor one past the end, so a caller must stop
  // once it has read 0.
  if (static_cast<unsigned char>(*p) < 0x80) {
    *cursor = p + 1;
    return static_cast<unsigned char>(*p);
  }
  *cursor = bw::Base_Utf8Step(p);
  return bw::Base_Utf8DecodeBounded(p);
}

uint32_t bw::Utf8_PeekChar(const char* cursor) { return bw::Base_Utf8DecodeBounded(cursor); }

// The terminator decodes to 0, which is not in the list, so a loop that skips spaces stops at the
// end of the text. Line breaks and zero-width characters such as U+200B count as space.
bool bw::Utf8_IsSpaceAt(const char* cursor) {
  const uint32_t c = Utf8_PeekChar(cursor);
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200D) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}

int32_t bw::Utf8_Length(const char* text) {
  int32_t bytes = 0, continuation = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    ++bytes;
    // Adds 1 for a byte of the form 10xxxxxx. A two-byte character thus adds two bytes and one
    // continuation, and counts once.
    continuation += (*p & 0xC0) == 0x80;
  }
  return bytes - continuation;
}

int32_t bw::Utf8_CompareNoCase(const char* a, const char* b) {
  for (;;) {
    const uint32_t ca = Utf8_GetChar(&a), cb = Utf8_GetChar(&b);
    const uint16_t la = static_cast<uint16_t>(std::towlower(static_cast<wint_t>(ca)));
    const uint16_t lb = static_cast<uint16_t>(std::towlower(static_cast<wint_t>(cb)));
    // Testing ca for 0 ends the loop when both texts finish together, before either cursor is read
    // beyond its terminator.
    if (la != lb || ca == 0) return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
  }
}

int32_t bw::Utf8_CompareN(const char* a, const char* b, int32_t n) {
  for (;;) {
    const uint32_t ca = Utf8_GetChar(&a), cb = Utf8_GetChar(&b);
    // With n = 2, "abc" and "abd" match on the first pass, n drops to 1, and the equal second pair
    // returns 0 without reaching the third.
    if (ca != cb || n <= 1) return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
    --n;
    // Both characters are equal here, so both texts have ended and reading on would leave them.
    if (ca == 0) return 0;
  }
}

const char* bw::Utf8_FindLastOfTwo(const char* text, char c1, char c2) {
  const auto* start = reinterpret_cast<const unsigned char*>(text);
  // The search starts on the terminator itself and runs backwards, so the first hit is the last
  // match.
  const unsigned char* p = start + std::strlen(text);
  for (;;) {
    const uint32_t cp = Utf8_PeekChar(reinterpret_cast<const char*>(p));
    // The casts keep a negative char from widening to a huge number; a value above 0x7F is matched
    // as a code point, not as a raw byte.
    if (cp == static_cast<unsigned char>(c1) || cp == static_cast<unsigned char>(c2))
      return reinterpret_cast<const char*>(p);
    // Tested after the comparison, so the first character is still examined, and before the step
    // back, so p never moves ahead of the text.
    if (p == start) return nullptr;
    // Step back to the lead byte of the previous character.
    --p;
    while (p > start && (*p & 0xC0) == 0x80) --p;
  }
}
