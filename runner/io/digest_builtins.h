#pragma once
// MD5, SHA-1 and base64 built-ins over texts and files.

#include <cstdint>
#include <string>

namespace bw {
void Io_DigestBuiltinsRegister();

// A text's 16-bit form as hashed by the "unicode" digests: one little-endian unit per code point
// below 0x10000, else its low 16 bits then the rest (not a surrogate pair).
std::string Io_DigestSixteenBitForm(const char* text);
}  // namespace bw
