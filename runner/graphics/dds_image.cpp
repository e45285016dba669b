#include "runner/graphics/dds_image.h"

#include <cstring>

namespace bw::dds_image_detail {
uint32_t Word(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
bool IsDx10(const uint8_t* data) { return std::memcmp(data + 84, "DX10", 4) == 0; }
}  // namespace bw::dds_image_detail

bool DDS_CheckHeader(const uint8_t* data, size_t size, int32_t* width, int32_t* height,
                     int32_t* mipCount, int32_t* format, uint32_t* wordA, uint32_t* wordB) {
  namespace d = bw::dds_image_detail;
  if (data == nullptr || size < 128 || std::memcmp(data, "DDS ", 4) != 0) return false;
  if (d::Word(data + 4) != 124 || d::Word(data + 76) != 32 || d::Word(data + 80) != 4) return false;
  const uint32_t code = d::Word(data + 84);
  if (std::memcmp(data + 84, "DXT5", 4) == 0) {
    *format = 5;
  } else if (code == 0xFFFFFFFFu) {
    *format = 17;
    if (wordA) *wordA = d::Word(data + 32);
    if (wordB) *wordB = d::Word(data + 36);
  } else if (d::IsDx10(data)) {
    if (size < 148) return false;
    if (d::Word(data + 128) == 98) *format = 16;
  } else {
    return false;
  }
  *width = static_cast<int32_t>(d::Word(data + 16));
  *height = static_cast<int32_t>(d::Word(data + 12));
  *mipCount = static_cast<int32_t>(d::Word(data + 28));
  return true;
}

std::vector<uint8_t> DDS_ExtractData(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 128) return {};
  const size_t header = bw::dds_image_detail::IsDx10(data) ? 148 : 128;
  if (size <= header) return {};
  return std::vector<uint8_t>(data + header, data + size);
}
