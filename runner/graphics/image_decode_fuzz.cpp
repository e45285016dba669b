// Fuzzes the image decoders with file images from outside: whatever the bytes, a decode either
// fails or gives a bitmap whose pixel count matches its size. The bytes sit in a block of exactly
// their size, so any read past the end is caught.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(copy, data, size);
  CBitmap32 out;
  if (bw::Graphics_ImageDecode(copy, size, &out) &&
      out.pixels.size() != static_cast<size_t>(out.width) * static_cast<size_t>(out.height))
    std::abort();
  // The downscaling PNG decode: its halvings stay inside the decoded image.
  bw::Graphics_TextureSetGlobalScale(4);
  int32_t w = 0, h = 0;
  const std::vector<uint32_t> png = bw::PNG_Decode(copy, size, &w, &h, true);
  if (!png.empty() && png.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) std::abort();
  std::free(copy);
  return 0;
}
