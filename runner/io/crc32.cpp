#include "runner/io/crc32.h"

#include <cstring>

namespace bw::crc32_detail {
uint32_t g_table[256];
bool g_built = false;
}  // namespace bw::crc32_detail

void Crc32_InitTable() {
  namespace d = bw::crc32_detail;
  if (d::g_built) return;
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    d::g_table[i] = c;
  }
  d::g_built = true;
}

uint32_t Crc32_Block(const uint8_t* bytes, int32_t length) {
  Crc32_InitTable();
  const uint32_t* table = bw::crc32_detail::g_table;
  uint32_t crc = 0xFFFFFFFFu;
  for (int32_t i = 0; i < length; ++i) crc = (crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFF];
  return crc;
}

uint32_t Crc32_String(const char* text) {
  if (text == nullptr) return 0xFFFFFFFFu;
  return Crc32_Block(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)));
}
