// Fuzzes the game data loader with arbitrary images: both passes must end cleanly (a loaded
// file or a damage report) and never read outside the image. The FORM size is fixed up so
// that most inputs reach the chunk walk.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runner/main/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 || size > (1u << 20)) return 0;
  // Binding ends the process on a name it cannot resolve, by design: leave those chunks out.
  for (const char* tag : {"VARI", "FUNC"}) {
    if (memmem(data, size, tag, 4) != nullptr) return 0;
  }
  // A copy of exactly the input's size, so that any read past it is caught.
  std::vector<uint8_t> image(data, data + size);
  const uint32_t form = static_cast<uint32_t>(size - 8);
  std::memcpy(image.data() + 4, &form, 4);
  GameData_Free();
  GameData_PreScan(image.data(), static_cast<uint32_t>(size));
  GameData_ProcessChunks(image.data(), static_cast<uint32_t>(size));
  GameData_Free();
  return 0;
}
