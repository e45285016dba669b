// Fuzzes the image decoders with file images from outside: whatever the bytes, a decode either
// fails or gives a bitmap whose pixel count matches its size. The bytes sit in a block of exactly
// their size, so any read past the end is caught.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(copy, data, size);
  CBitmap32 out;
  if (bw::Image_Decode(copy, size, &out) &&
      out.pixels.size() != static_cast<size_t>(out.width) * static_cast<size_t>(out.height))
    std::abort();
  std::free(copy);
  return 0;
}
