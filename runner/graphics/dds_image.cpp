/*
 * Reads fields at fixed offsets in a DDS header and copies out what follows it. Extraction tests
 * only the length and the DX10 code, so rejecting other data is left to the header check.
 */
#include "runner/graphics/dds_image.h"

#include <cstring>

namespace bw {
namespace {
// Built byte by byte, so neither alignment nor host byte order matters.
uint32_t DdsImageWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
// Reads bytes 84 to 87, so callers test the size first.
bool IsDx10(const uint8_t* data) { return std::memcmp(data + 84, "DX10", 4) == 0; }
}  // namespace
}  // namespace bw

// Each false return comes before any output is written.
bool bw::DDS_CheckHeader(const uint8_t* data, size_t size, int32_t* width, int32_t* height,
                                 int32_t* mipCount, int32_t* format, uint32_t* wordA, uint32_t* wordB) {
  if (data == nullptr || size < 128 || std::memcmp(data, "DDS ", 4) != 0) return false;
  if (bw::DdsImageWord(data + 4) != 124 || bw::DdsImageWord(data + 76) != 32 || bw::DdsImageWord(data + 80) != 4) return false;
  const uint32_t code = bw::DdsImageWord(data + 84);
  if (std::memcmp(data + 84, "DXT5", 4) == 0) {
    *format = 5;
  } else if (code == 0xFFFFFFFFu) {
    *format = 17;
    if (wordA) *wordA = bw::DdsImageWord(data + 32);
    if (wordB) *wordB = bw::DdsImageWord(data + 36);
  } else if (bw::IsDx10(data)) {
    if (size < 148) return false;
    if (bw::DdsImageWord(data + 128) == 98) *format = 16;
  } else {
    return false;
  }
  *width = static_cast<int32_t>(bw::DdsImageWord(data + 16));
  *height = static_cast<int32_t>(bw::DdsImageWord(data + 12));
  *mipCount = static_cast<int32_t>(bw::DdsImageWord(data + 28));
  return true;
}

std::vector<uint8_t> bw::DDS_ExtractData(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 128) return {};
  // The extended header adds 20 bytes, so a 200-byte DX10 file yields 52 bytes.
  const size_t header = bw::IsDx10(data) ? 148 : 128;
  if (size <= header) return {};
  return std::vector<uint8_t>(data + header, data + size);
}
