// Fuzzes the vector data readers with outside bytes (the sprite chunk's vector blocks and
// ".vxs" files): the first byte picks timeline or shape data, the rest is read into a sprite,
// whose records (ramps, bitmap fills decoded from the data) are then freed. Nothing may be read
// outside the bytes, whatever counts and lengths they claim.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runner/sprite/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool shape = data[0] & 1;
  // A block of exactly the data's size, so any read past it is caught.
  const size_t n = size - 1;
  auto* copy = static_cast<uint8_t*>(std::malloc(n ? n : 1));
  if (n) std::memcpy(copy, data + 1, n);
  CSprite sprite;
  if (shape) sprite.LoadVectorShape(copy, n, 0, 0);
  else sprite.LoadVectorData(copy, n, 0, 0);
  sprite.Free();
  std::free(copy);
  return 0;
}
