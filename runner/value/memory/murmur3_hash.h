#pragma once
// MurmurHash3 (x86 32-bit variant) and the key hash and key comparison every name map shares
// (sprites, tags, effects, variables).

#include <cstdint>

namespace bw {
uint32_t Murmur3_Hash(const void* data, int32_t length, uint32_t seed);

// The hash of a zero-terminated text's bytes (the zero excluded), seed 0.
uint32_t Murmur3_HashString(const char* text);

// True when the two zero-terminated texts are equal byte for byte.
bool Value_CStrEquals(const char* a, const char* b);
}  // namespace bw
