#pragma once
// Secure map files and buffers: a map's JSON text in base64 behind an 80-character header derived
// from the machine identifier, so a file loads only on the machine that wrote it.
//
// The header mixes one character of the identifier, chosen by a fixed index, with one of two
// one-byte constants. These three numbers are the key of the format: they are a setting (with the
// defaults every saved file so far was written with) rather than constants in the code.

#include <cstdint>

struct DsSecureKey {
  int32_t index = 17;
  uint8_t evenConstant = 0x5B;
  uint8_t oddConstant = 0xC7;
};

namespace bw {
// The key in use; setting it changes which files load. The options file sets it with the text
// "index,even,odd" (Builtins_DsMapParseSecureKey: three numbers, the constants 0 to 255).
const DsSecureKey& Builtins_DsMapSecureKey();
void Builtins_DsMapSetSecureKey(const DsSecureKey& key);
bool Builtins_DsMapParseSecureKey(const char* text, DsSecureKey* key);

// A new 81-byte zero-filled block (std::free) holding the 80 header characters.
char* DsMap_BuildSecureHeader();
// Whether the first 80 characters of the text are this machine's header.
bool DsMap_CheckSecureHeader(const char* text);
// The header and payload bytes of a map (a new std::string-free block and its length).
char* Builtins_DsMapSecureText(int32_t map, int32_t* length);
// A new map from a secure text (header included); -2 for a foreign or short header, else the
// index the JSON decoding gives (-1 when it does not parse).
int32_t Builtins_DsMapFromSecureText(const char* bytes, int64_t length);
}  // namespace bw
