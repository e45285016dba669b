#pragma once
// CRC-32 of the runner (reflected polynomial 0xEDB88320, start 0xFFFFFFFF, no final inversion,
// so the result is the complement of the usual CRC-32): data-structure keys, buffers, packets.

#include <cstdint>

namespace bw {
void Io_Crc32InitTable();
uint32_t Io_Crc32Block(const uint8_t* bytes, int32_t length);
// 0xFFFFFFFF for a null text.
uint32_t Io_Crc32String(const char* text);
}  // namespace bw
