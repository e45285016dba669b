#pragma once
// Base64 with the standard alphabet and '=' padding.

#include <cstdint>

namespace bw {
// Writes the text and a NUL. When outSize cannot hold 4 * ceil(length / 3) + 1 bytes nothing is
// written and a runtime error is reported.
void Base64_Encode(const uint8_t* bytes, int32_t length, char* out, int32_t outSize);
// Decodes up to the first '=' or non-alphabet character. Without terminate at most outSize
// bytes are written; with it at most outSize - 1, always followed by a NUL.
void Base64_Decode(const char* text, int32_t outSize, uint8_t* out, bool terminate);
// Bytes the text decodes to, from its length rounded up to whole groups and its last group.
int32_t Base64_DecodedLength(const char* text);
}  // namespace bw
