#include "runner/io/crc32.h"

#include <cstring>

namespace bw {
namespace {

// Reflected 0xEDB88320 tables for eight bytes at a time; built once, safely from any thread.
struct Tables {
  uint32_t t[8][256];
  Tables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
      for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

}  // namespace
}  // namespace bw

void bw::Crc32_InitTable() { bw::T(); }

uint32_t bw::Crc32_Block(const uint8_t* bytes, int32_t length) {
  const bw::Tables& c = bw::T();
  uint32_t crc = 0xFFFFFFFFu;
  size_t n = length > 0 ? static_cast<size_t>(length) : 0;
  const uint8_t* p = bytes;
  while (n >= 8) {
    uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 4);
    lo ^= crc;
    crc = c.t[7][lo & 0xFF] ^ c.t[6][(lo >> 8) & 0xFF] ^ c.t[5][(lo >> 16) & 0xFF] ^ c.t[4][lo >> 24] ^
          c.t[3][hi & 0xFF] ^ c.t[2][(hi >> 8) & 0xFF] ^ c.t[1][(hi >> 16) & 0xFF] ^ c.t[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) crc = (crc >> 8) ^ c.t[0][(crc ^ *p++) & 0xFF];
  return crc;
}

uint32_t bw::Crc32_String(const char* text) {
  if (text == nullptr) return 0xFFFFFFFFu;
  return Crc32_Block(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)));
}
