#pragma once
// Shared helpers of the buffer implementation files (not for use outside runner/io/buffer*).

#include <cstdint>

#include "runner/io/buffer.h"

namespace bw::buffer_internal {

// Out-value setters that release what the value held first.
void SetReal(RValue& out, double d);
void SetInt32(RValue& out, int32_t v);
void SetInt64(RValue& out, int64_t v);
// terminated: text[length] is the NUL inside the buffer.
void SetText(RValue& out, const char* text, int32_t length, bool terminated);

// A value encoded for storage: numbers in `small`, texts pointing at their characters.
struct EncodedValue {
  uint8_t small[8];
  const uint8_t* bytes = nullptr;
  int32_t width = 0;
};
// false for a type outside 1..13 or a missing text. Types 1..6 read with the 32-bit integer
// reader when fillConversions is set (the fill rule), else by the data type table.
bool EncodeValue(int32_t type, const RValue& value, bool fillConversions, EncodedValue& out);
// Decodes a fixed-width value (types 1..10 and 12) from its little-endian bytes.
void DecodeValue(int32_t type, const uint8_t* bytes, RValue& out);

// Region against the used size: offset clamped, count cut; never wraps. false when empty.
bool UsedRegion(const IBuffer& b, int32_t& offset, int32_t& count);

inline int64_t Mod(int64_t a, int64_t m) {
  int64_t r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace bw::buffer_internal
