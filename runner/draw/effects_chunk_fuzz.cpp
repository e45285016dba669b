// Fuzzes the effect descriptions chunk's reader and the JSON info texts it parses: the input is
// the chunk's body, placed after eight bytes of chunk head in an image of exactly that size (so
// entry and text offsets may point anywhere in it). The read must end cleanly (descriptions
// registered, a reported parse error, or the loader's damage error) and never read outside the
// image.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/draw/effects.h"
#include "runner/draw/effects_chunk.h"
#include "runner/base/game_data_view.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/vx_exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<uint8_t> image(8 + size);
  std::memcpy(image.data(), "FEDS", 4);
  const uint32_t body = static_cast<uint32_t>(size);
  std::memcpy(image.data() + 4, &body, 4);
  if (size > 0) std::memcpy(image.data() + 8, data, size);
  const bw::ChunkView chunk(static_cast<const uint8_t*>(image.data()),
                            static_cast<uint32_t>(image.size()), 8, body, "FEDS");
  bw::Value_SetErrorReportingSuppressed(true);
  try {
    Effects_LoadChunk(chunk);
  } catch (const bw::GameDataError&) {
  } catch (const VxBWSException&) {
  }
  bw::Draw_EffectsResetForTests();
  return 0;
}
