#pragma once
// The UTF-8 routines the string, array and file built-ins and the text renderer share. Texts are
// NUL-terminated; nothing here validates UTF-8: continuation bytes are masked, not tested, so a
// malformed text gives well-defined but meaningless code points.

#include <cstdint>

namespace bw {
// Writes 1 to 4 bytes (no terminator, no range check) and advances the cursor.
void Utf8_PutChar(char** cursor, uint32_t cp);
// Decodes the code point at the cursor and moves past it.
uint32_t Utf8_GetChar(const char** cursor);
uint32_t Utf8_PeekChar(const char* cursor);
bool Utf8_IsSpaceAt(const char* cursor);
// Code points before the terminator.
int32_t Utf8_Length(const char* text);
// Compares lower-cased code points; the answer is the difference of the unmapped ones.
int32_t Utf8_CompareNoCase(const char* a, const char* b);
// Compares at most n code points (n <= 1 compares the first only).
int32_t Utf8_CompareN(const char* a, const char* b, int32_t n);
// The last character equal to c1 or c2 (the terminator counts), or null.
const char* Utf8_FindLastOfTwo(const char* text, char c1, char c2);
}  // namespace bw
