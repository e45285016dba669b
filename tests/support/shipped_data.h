// Reading the shipped data file (build/data.win) in the test's own process: the runner loads it as
// the game does, and a sprite frame is cut from its decoded texture page as ink, so a test checks
// what the file holds, not what the manifest asks for.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/texture_table.h"
#include "runner/main/game_data.h"
#include "runner/room/rooms.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/scripts.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"
#include "tests/support/process_runner.h"

namespace bw::test {

// A frame as rows of ink: '#' where it is opaque, '.' where it is clear.
using FrameInk = std::vector<std::string>;

// The shipped file's bytes in *file, loaded by the runner from a copy in *image (the loader
// patches its image, which must outlive the loaded tables); false with *why when it cannot.
inline bool LoadShippedData(std::vector<uint8_t>* file, std::vector<uint8_t>* image, std::string* why) {
  std::ifstream in(BuildProgramPath("data.win"), std::ios::binary);
  file->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (file->empty()) {
    *why = "no data.win in the build folder";
    return false;
  }
  *image = *file;
  GameData_Free();
  Value_CodeTableClear();
  GameData_PreScan(image->data(), static_cast<uint32_t>(image->size()));
  if (!GameData_ProcessChunks(image->data(), static_cast<uint32_t>(image->size()))) {
    *why = "the runner does not load data.win";
    return false;
  }
  return true;
}

// Frees what LoadShippedData loaded.
inline void UnloadShippedData() {
  Sequence_TableReset();
  Rooms_Free();
  Value_CodeTableClear();
  Script_Free();
  GameData_Free();
}

// Page `page` of the file's texture chunk, decoded.
inline bool DecodeShippedPage(const std::vector<uint8_t>& file, int32_t page, CBitmap32* out) {
  const auto u32 = [&file](uint32_t at) {
    uint32_t v = 0;
    std::memcpy(&v, file.data() + at, 4);
    return v;
  };
  uint32_t body = 0, length = 0;
  if (!datawin::FindWrittenChunk(file, "TXTR", &body, &length) || page < 0 || static_cast<uint32_t>(page) >= u32(body))
    return false;
  const uint32_t record = u32(body + 4 + 4 * static_cast<uint32_t>(page));
  const uint32_t size = u32(record + 8), data = u32(record + 24);
  return data != 0 && data + uint64_t{size} <= file.size() && Graphics_ImageDecode(file.data() + data, size, out);
}

// The w x h frame a page entry makes of its region of `page`, as ink.
inline FrameInk CutFrame(const CBitmap32& page, const TexturePageEntry& e, int32_t w, int32_t h) {
  FrameInk p(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
  for (int32_t y = 0; y < e.height; ++y)
    for (int32_t x = 0; x < e.width; ++x) {
      const int32_t fx = e.xOffset + x, fy = e.yOffset + y, px = e.x + x, py = e.y + y;
      if (fx < 0 || fy < 0 || fx >= w || fy >= h || px >= page.width || py >= page.height) continue;
      if ((page.pixels[static_cast<size_t>(py) * page.width + px] >> 24) != 0) p[fy][fx] = '#';
    }
  return p;
}

}  // namespace bw::test
