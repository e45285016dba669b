#pragma once
// Texts of 32-bit characters, as the keyboard string handling keeps them.

#include <cstdint>

// The number of characters before the terminating zero.
int32_t WideText_Length(const uint32_t* text);
