// UTF-8 routines (see utf8_text.h).
#include "runner/builtins/utf8_text.h"

#include <cstring>
#include <cwctype>

namespace bw::utf8_text_detail {

// The code point at p and its byte count. A sequence cut short by the terminator ends before it
// (the missing bytes count as 0), so no walk ever steps over the end of a text.
inline uint32_t Decode(const unsigned char* p, int* bytes) {
  const uint32_t b0 = p[0];
  if (b0 < 0x80) {
    *bytes = 1;
    return b0;
  }
  // The four-byte test comes first because such a lead also has bit 0x20 set. Later bytes are
  // checked only for zero, not for the continuation pattern.
  const int claimed = (b0 & 0xF8) == 0xF0 ? 4 : ((b0 & 0x20) != 0 ? 3 : 2);
  uint32_t next[3] = {0, 0, 0};
  int n = 1;
  // Stopping at a zero byte leaves the remaining slots 0: E2 82 gives n = 2 and (2 << 12) | (2 <<
  // 6) = 0x2080.
  for (; n < claimed && p[n] != 0; ++n) next[n - 1] = p[n] & 0x3Fu;
  *bytes = n;
  if (claimed == 4) return ((b0 & 7) << 18) | (next[0] << 12) | (next[1] << 6) | next[2];
  if (claimed == 3) return ((b0 & 0x0F) << 12) | (next[0] << 6) | next[1];
  return ((b0 & 0x1F) << 6) | next[0];
}

}  // namespace bw::utf8_text_detail

// Writes one to four bytes and moves the cursor past them. The caller provides the room and writes
// the terminator; 0x20AC becomes E2 82 AC.
void Utf8_PutChar(char** cursor, uint32_t cp) {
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

// At the terminator this returns 0 and still advances one byte, so a caller must stop on 0 and not
// read again.
uint32_t Utf8_GetChar(const char** cursor) {
  int n = 0;
  const uint32_t cp = bw::utf8_text_detail::Decode(reinterpret_cast<const unsigned char*>(*cursor), &n);
  *cursor += n;
  return cp;
}

uint32_t Utf8_PeekChar(const char* cursor) {
  int n = 0;
  return bw::utf8_text_detail::Decode(reinterpret_cast<const unsigned char*>(cursor), &n);
}

bool Utf8_IsSpaceAt(const char* cursor) {
  const uint32_t c = Utf8_PeekChar(cursor);
  // The 0x2000 to 0x200D range takes in the zero-width characters but ends before 0x200E. The
  // terminator decodes to 0, so the end of a text is no space.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200D) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}

int32_t Utf8_Length(const char* text) {
  int32_t bytes = 0, continuation = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    ++bytes;
    // Only bytes of the form 10xxxxxx are subtracted: 61 C3 A9 is 3 bytes less 1, giving length 2.
    continuation += (*p & 0xC0) == 0x80;
  }
  return bytes - continuation;
}

int32_t Utf8_CompareNoCase(const char* a, const char* b) {
  for (;;) {
    const uint32_t ca = Utf8_GetChar(&a), cb = Utf8_GetChar(&b);
    const uint16_t la = static_cast<uint16_t>(std::towlower(static_cast<wint_t>(ca)));
    const uint16_t lb = static_cast<uint16_t>(std::towlower(static_cast<wint_t>(cb)));
    // Lowercase forms decide where to stop, but the result subtracts the original code points: "a"
    // against "B" gives 97 - 66 = 31.
    if (la != lb || ca == 0) return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
  }
}

// Here n counts characters, not bytes.
int32_t Utf8_CompareN(const char* a, const char* b, int32_t n) {
  for (;;) {
    const uint32_t ca = Utf8_GetChar(&a), cb = Utf8_GetChar(&b);
    if (ca != cb || n <= 1) return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
    --n;
    // Both texts ended together; another read would start beyond their terminators.
    if (ca == 0) return 0;
  }
}

const char* Utf8_FindLastOfTwo(const char* text, char c1, char c2) {
  const auto* start = reinterpret_cast<const unsigned char*>(text);
  // The scan starts on the terminator itself, so an empty text is handled without stepping back.
  const unsigned char* p = start + std::strlen(text);
  for (;;) {
    const uint32_t cp = Utf8_PeekChar(reinterpret_cast<const char*>(p));
    if (cp == static_cast<unsigned char>(c1) || cp == static_cast<unsigned char>(c2))
      return reinterpret_cast<const char*>(p);
    // This test must precede the step back, which would otherwise leave the text.
    if (p == start) return nullptr;
    // Step back to the lead byte of the previous character.
    --p;
    while (p > start && (*p & 0xC0) == 0x80) --p;
  }
}
