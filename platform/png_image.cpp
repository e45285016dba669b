/*
 * Decoding takes two libpng steps: the header gives the size, which is checked before any pixel
 * memory is taken, then the rows are read. *out is written only on success, so a failed call
 * leaves it as it was.
 */
#include "platform/png_image.h"

#include <png.h>

#include <cstring>

namespace bw {

bool Png_Decode(const uint8_t* data, size_t size, RgbaImage* out, std::string* error) {
  constexpr uint32_t kMaxSide = 16384;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (data == nullptr || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
    if (error != nullptr) *error = data == nullptr || size == 0 ? "no data" : image.message;
    png_image_free(&image);
    return false;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    if (error != nullptr) *error = "picture size out of range";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  // Four bytes a pixel: the largest picture allowed, 16384 x 16384, takes 1 GiB.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // Stride 0 packs the rows without padding.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    if (error != nullptr) *error = image.message;
    png_image_free(&image);
    return false;
  }
  out->width = static_cast<int32_t>(image.width);
  out->height = static_cast<int32_t>(image.height);
  out->pixels = std::move(pixels);
  png_image_free(&image);
  return true;
}

}  // namespace bw
