#pragma once
// PNG decoding (libpng) into 8-bit RGBA rows, top row first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bw {

struct RgbaImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes
};

// False with the reason in `error` for data that is not a complete PNG, and for pictures larger
// than 16384 pixels on a side (their pixels would not fit any texture).
bool Png_Decode(const uint8_t* data, size_t size, RgbaImage* out, std::string* error);

}  // namespace bw
