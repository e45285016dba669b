#pragma once
// MD5, SHA-1 and base64 built-ins over texts and files.

#include <cstdint>
#include <string>

namespace bw {
void DigestBuiltins_Register();

// A text's 16-bit form as hashed by the "unicode" digests: one little-endian unit per code point
// below 0x10000, else its low 16 bits then the rest (not a surrogate pair).
std::string Digest_SixteenBitForm(const char* text);
}  // namespace bw
