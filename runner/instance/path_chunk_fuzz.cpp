// Fuzzes the paths chunk's reader: the input is the chunk's body, placed after eight bytes of
// chunk head in an image of exactly that size (so record and name offsets may point anywhere in
// it). The read must end cleanly (a filled path table or the loader's damage error), never read
// outside the image, and compute a bounded number of points however large the precision or the
// coordinates the records name.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/base/path_asset.h"
#include "runner/base/game_data_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<uint8_t> image(8 + size);
  std::memcpy(image.data(), "PATH", 4);
  const uint32_t body = static_cast<uint32_t>(size);
  std::memcpy(image.data() + 4, &body, 4);
  if (size > 0) std::memcpy(image.data() + 8, data, size);
  const bw::ChunkView chunk(static_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), 8, body,
                            "PATH");
  try {
    bw::Path_LoadChunk(chunk);
    // Every loaded path answers positions along its computed curve.
    for (int32_t i = 0; i < bw::PathAsset_Count(); ++i) {
      if (const PathAsset* p = bw::PathAsset_Get(i)) {
        float x, y, s;
        p->GetPosition(0.37f, &x, &y, &s);
        if (p->computed.size() > 256 * (p->points.size() + 2)) __builtin_trap();
      }
    }
  } catch (const bw::GameDataError&) {
  }
  bw::Path_FreeAll();
  return 0;
}
