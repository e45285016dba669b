// Fuzzes the run-length mask decoder: the first four bytes give the box's width and height
// (1 to 256 each) and the number of masks (1 to 8); the rest is cut into that many streams at
// lengths taken from the input. Decoding must stay inside each stream and each mask, and every
// frame's mask must answer a precise test.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_mask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 16)) return 0;
  const int32_t width = 1 + data[0], height = 1 + data[1];
  const int32_t count = 1 + (data[2] & 7);
  const uint8_t cut = data[3];
  data += 4;
  size -= 4;
  // Streams as separate heap blocks, so that a read past one is caught.
  std::vector<std::vector<uint8_t>> blocks(static_cast<size_t>(count));
  size_t at = 0;
  for (int32_t m = 0; m < count; ++m) {
    size_t n = m + 1 == count ? size - at : std::min(size - at, size_t(cut) * (m + 1) % (size + 1));
    blocks[m].assign(data + at, data + at + n);
    at += n;
  }
  std::vector<const uint8_t*> streams;
  std::vector<uint32_t> sizes;
  for (auto& b : blocks) {
    streams.push_back(b.empty() ? nullptr : b.data());
    sizes.push_back(static_cast<uint32_t>(b.size()));
  }
  CSprite sprite;
  sprite.kind = 0;
  sprite.width = width;
  sprite.height = height;
  sprite.frameCount = count;
  sprite.collisionKind = 1;
  sprite.bbox[2] = static_cast<float>(width - 1);
  sprite.bbox[3] = static_cast<float>(height - 1);
  sprite.DecodeMasks(streams.data(), sizes.data(), count);
  const float box[4] = {0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1)};
  int32_t solid = 0;
  for (int32_t f = 0; f < count; ++f)
    for (int32_t y = -1; y <= height; ++y)
      for (int32_t x = -1; x <= width; ++x) solid += sprite.MaskPixelSet(x, y, sprite.GetFrameMask(f));
  const float rect[4] = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  sprite.CollidesWithRectangle(1, box, 0, 0, 1.5f, 0.5f, 33, rect);
  return solid < 0;
}
