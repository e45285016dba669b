#pragma once
// Text_NarrowCopy: a 16-bit-unit text copied to 8 bits, one byte per unit (its low byte), then a
// NUL; used when the runner asks the user for a game file.

#include <cstdint>

namespace bw {
// A new text (std::free); null for a null text.
char* Text_NarrowCopy(const char16_t* wide);
}  // namespace bw
