#pragma once
// The texture page entry chunk ("TPAG"): the 22-byte records through which sprite frames,
// tilesets, fonts and embedded images point at a region of a texture page.

#include <cstdint>
#include <vector>

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

struct TexturePageEntryRecord {
  int16_t x = 0, y = 0, width = 0, height = 0;
  int16_t xOffset = 0, yOffset = 0, targetWidth = 0, targetHeight = 0;
  int16_t boundingWidth = 0, boundingHeight = 0;
  int16_t page = 0;  // position of the page in the texture chunk
};
// An untrimmed w x h frame at (x, y) of a page.
TexturePageEntryRecord WholeFrame(int16_t x, int16_t y, int16_t w, int16_t h, int16_t page);
// The labels of the written entries, for the chunks that refer to them.
std::vector<Label> WriteTexturePagesChunk(Writer& w,
                                          const std::vector<TexturePageEntryRecord>& entries);

}  // namespace bw::datawin
