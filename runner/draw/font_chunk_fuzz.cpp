// Fuzzes the FONT chunk's reader: the first byte picks the record layout (the format version),
// the rest is the chunk's body, placed after eight bytes of chunk head in an image of exactly
// that size, so record, glyph and name offsets may point anywhere in it. The read must end with
// a filled font table or the loader's damage error, never reading outside the image; every
// loaded glyph is then looked up with its kerning pairs.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/draw/fonts.h"
#include "runner/base/game_data_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t version = data[0] & 1 ? 17 : 16;
  ++data;
  --size;
  std::vector<uint8_t> image(8 + size);
  std::memcpy(image.data(), "FONT", 4);
  const auto body = static_cast<uint32_t>(size);
  std::memcpy(image.data() + 4, &body, 4);
  if (size > 0) std::memcpy(image.data() + 8, data, size);
  const bw::ChunkView chunk(static_cast<const uint8_t*>(image.data()),
                            static_cast<uint32_t>(image.size()), 8, body, "FONT");
  try {
    bw::Font_LoadChunk(chunk, version);
    for (int32_t i = 0; i < bw::Font_Count(); ++i) {
      const CFontBw* font = bw::Font_Get(i);
      if (font == nullptr) continue;
      for (const FontGlyph& g : font->glyphs) {
        if (font->GetGlyph(g.character) == nullptr) __builtin_trap();
        font->FindKerning('A', &g);
      }
    }
  } catch (const bw::GameDataError&) {
  }
  bw::Draw_FontsClear();
  return 0;
}
