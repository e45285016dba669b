#pragma once
// CRC-32 of the runner (reflected polynomial 0xEDB88320, start 0xFFFFFFFF, no final inversion,
// so the result is the complement of the usual CRC-32): data-structure keys, buffers, packets.

#include <cstdint>

namespace bw {
void Crc32_InitTable();
uint32_t Crc32_Block(const uint8_t* bytes, int32_t length);
// 0xFFFFFFFF for a null text.
uint32_t Crc32_String(const char* text);
}  // namespace bw
