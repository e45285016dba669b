/*
 * Writes one record per font: header fields, a glyph count, a table of glyph references, then the
 * glyphs with their kerning pairs. Glyphs and pairs are sorted in a local copy, so the caller's
 * records keep their order. The format version picks the size's encoding and whether four more
 * metrics follow the scales.
 */
#include "tools/datawin/font_chunk.h"

#include <algorithm>

namespace bw::datawin {

void WriteFontChunk(Writer& w, const std::vector<FontRecord>& fonts, uint8_t formatVersion,
                    const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("FONT");
  const uint32_t list = c.List(static_cast<uint32_t>(fonts.size()));
  for (size_t i = 0; i < fonts.size(); ++i) {
    // The index still advances, so later fonts keep their numbers.
    if (EmptySlot(emptySlots, i)) continue;
    const FontRecord& f = fonts[i];
    std::vector<FontGlyphRecord> glyphs = f.glyphs;
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const FontGlyphRecord& a, const FontGlyphRecord& b) {
                       return a.character < b.character;
                     });
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(f.name);
    c.String(f.faceName);
    // Before version 17 the cast drops the fraction: 12.7 is written as 12.
    if (formatVersion >= 17) c.F32(f.size);
    else c.I32(static_cast<int32_t>(f.size));
    c.Bool(f.bold);
    c.Bool(f.italic);
    // Stored one up so that 0 can mean unset: -1 gives 0, level 0 gives 1, 254 gives 255.
    const uint32_t antialias = f.antialias >= 0 ? static_cast<uint32_t>(f.antialias + 1) & 0xFF : 0;
    c.U32(f.first | (uint32_t{f.charset} << 16) | (antialias << 24));
    c.U32(f.last);
    if (f.pageEntry.chunk >= 0) c.Ref(f.pageEntry);
    else c.NullRef();
    c.F32(f.scaleX);
    c.F32(f.scaleY);
    if (formatVersion >= 17) {
      c.I32(f.ascenderOffset);
      c.I32(f.ascender);
      c.I32(f.sdfSpread);
      c.I32(f.lineHeight);
    }
    c.U32(static_cast<uint32_t>(glyphs.size()));
    std::vector<uint32_t> slots;
    for (size_t g = 0; g < glyphs.size(); ++g) slots.push_back(c.Reserve());
    for (size_t g = 0; g < glyphs.size(); ++g) {
      FontGlyphRecord& r = glyphs[g];
      std::stable_sort(r.kerning.begin(), r.kerning.end(),
                       [](const FontKerningRecord& a, const FontKerningRecord& b) {
                         return a.preceding < b.preceding;
                       });
      // Align before taking the position, or the reference would point at the padding instead of
      // the glyph.
      c.Align();
      c.PatchRef(slots[g], c.Here());
      c.U16(r.character);
      for (int16_t v : {r.x, r.y, r.width, r.height, r.shift, r.offset, r.yOffset}) c.I16(v);
      c.I16(static_cast<int16_t>(r.kerning.size()));
      for (const FontKerningRecord& k : r.kerning) {
        c.U16(k.preceding);
        c.I16(k.amount);
      }
    }
  }
}

}  // namespace bw::datawin
