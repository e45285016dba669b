#pragma once
// The font chunk ("FONT"): one record per page font with its glyph records and their kerning
// pairs; the glyph images lie on a texture page, reached through a texture page entry.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

struct FontKerningRecord {
  uint16_t preceding = 0;  // the character drawn before the glyph
  int16_t amount = 0;
};

struct FontGlyphRecord {
  uint16_t character = 0;
  int16_t x = 0, y = 0, width = 0, height = 0;  // on the page entry's region
  int16_t shift = 0, offset = 0, yOffset = 0;
  std::vector<FontKerningRecord> kerning;  // written sorted by preceding character
};

struct FontRecord {
  std::string name;
  std::string faceName;
  float size = 12.0f;  // written as a whole number before format version 17
  bool bold = false, italic = false;
  uint16_t first = 32;
  uint8_t charset = 0;    // 0 leaves the reader's default
  int32_t antialias = -1; // -1 leaves the reader's default; else the level (0..254)
  uint32_t last = 127;
  Label pageEntry;  // a texture page entry; chunk -1 for none
  float scaleX = 1.0f, scaleY = 1.0f;
  // Format version 17 and later only:
  int32_t ascenderOffset = 0, ascender = 0;
  int32_t sdfSpread = 0;   // above 0 marks a distance-field font
  int32_t lineHeight = 0;  // 0: the tallest glyph's height
  std::vector<FontGlyphRecord> glyphs;  // written sorted by character
};

// The records in the layout of the format version (17 and later the long one).
void WriteFontChunk(Writer& w, const std::vector<FontRecord>& fonts, uint8_t formatVersion = 17,
                    const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
