#pragma once
// Texts of 32-bit characters, as the keyboard string handling keeps them.

#include <cstdint>

namespace bw {
// The number of characters before the terminating zero.
int32_t WideText_Length(const uint32_t* text);
}  // namespace bw
