// The FONT chunk: a list of FontChunkRecords, each a page font whose glyph images lie on a
// texture page and whose glyph records (with their kerning pairs) follow it in the file.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runner/draw/fonts.h"
#include "runner/graphics/texture_table.h"
#include "runner/base/game_data_state.h"
#include "runner/base/game_data_view.h"

namespace bw {
namespace {
// Nine 16-bit fields, at offsets 0 to 16.
constexpr uint32_t kGlyphHead = 18;  // the record up to its kerning pairs

// Copies the glyph records listed at `list` into the font, with their kerning pairs.
void ReadGlyphs(const ChunkView& c, CFontBw& font, uint64_t list, uint32_t count) {
  // The product is taken in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits and
  // pass as an empty list. The check comes before reserve, so a damaged count is caught before
  // memory is taken for it.
  c.NeedList(list, uint64_t{count} * 4, "a font's glyph list");
  font.glyphs.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = c.U32(list + uint64_t{i} * 4);
    if (at == 0) c.Fail("a font glyph record is missing");
    c.Need(at, kGlyphHead, "a font glyph record");
    FontGlyph g;
    g.character = c.U16(at);
    // The fields from here on are signed, so a stored 0xFFFE means -2.
    g.x = static_cast<int16_t>(c.U16(uint64_t{at} + 2));
    g.y = static_cast<int16_t>(c.U16(uint64_t{at} + 4));
    g.width = static_cast<int16_t>(c.U16(uint64_t{at} + 6));
    g.height = static_cast<int16_t>(c.U16(uint64_t{at} + 8));
    g.shift = static_cast<int16_t>(c.U16(uint64_t{at} + 10));
    g.offset = static_cast<int16_t>(c.U16(uint64_t{at} + 12));
    g.yOffset = static_cast<int16_t>(c.U16(uint64_t{at} + 14));
    const auto pairs = static_cast<int16_t>(c.U16(uint64_t{at} + 16));
    // Has to come before the cast to uint64_t below, which would turn -1 into a huge count.
    if (pairs < 0) c.Fail("a font glyph has a negative kerning count");
    c.NeedList(uint64_t{at} + kGlyphHead, uint64_t(pairs) * 4, "a font glyph's kerning pairs");
    // All glyphs share one kerning list, and each keeps a start index and a count: after a glyph
    // with 3 pairs, the next starts at 3. An index stays good when the vector grows, and sorting
    // the glyphs later moves it along with its glyph.
    g.kerningFirst = static_cast<uint32_t>(font.kerning.size());
    g.kerningCount = pairs;
    for (int16_t k = 0; k < pairs; ++k) {
      const uint64_t p = uint64_t{at} + kGlyphHead + uint64_t(k) * 4;
      font.kerning.push_back({c.U16(p), static_cast<int16_t>(c.U16(p + 2))});
    }
    // Look-ups search both lists by character; a file that stores them out of order must not
    // lose glyphs or pairs to the search.
    std::stable_sort(font.kerning.begin() + g.kerningFirst, font.kerning.end(),
                     [](const FontKerningPair& a, const FontKerningPair& b) { return a.preceding < b.preceding; });
    font.glyphs.push_back(g);
  }
  std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                   [](const FontGlyph& a, const FontGlyph& b) { return a.character < b.character; });
}

// What both layouts share: offsets 0-36 of the record.
void ReadCommon(const ChunkView& c, CFontBw& font, uint32_t r) {
  const char* face = c.String(c.U32(uint64_t{r} + 4));
  if (face != nullptr) {
    font.faceName = face;
    font.hasFaceName = true;
  }
  font.bold = c.U32(uint64_t{r} + 12) != 0;
  font.italic = c.U32(uint64_t{r} + 16) != 0;
  const uint32_t range = c.U32(uint64_t{r} + 20);
  // For example, 0x03010020 gives first 32, charset 1 and antialias 2. A zero in either upper byte
  // leaves that field at its default, so antialias 0 has to be stored as 1.
  font.first = static_cast<int32_t>(range & 0xFFFF);
  if (const uint32_t charset = (range >> 16) & 0xFF) font.charset = static_cast<int32_t>(charset);
  if (const uint32_t aa = range >> 24) font.antialias = static_cast<int32_t>(aa) - 1;
  font.last = c.I32(uint64_t{r} + 24);
  const uint32_t entry = c.Record(c.U32(uint64_t{r} + 28), sizeof(TexturePageEntry));
  if (entry != 0) {
    // Points into the game data image and owns nothing, so the image must stay in memory as long
    // as the font uses it.
    font.pageEntry = reinterpret_cast<const TexturePageEntry*>(c.Image() + entry);
    font.pageWidth = font.pageEntry->width;
    font.pageHeight = font.pageEntry->height;
  }
  font.scaleX = c.F32(uint64_t{r} + 32);
  font.scaleY = c.F32(uint64_t{r} + 36);
}

// Gives 0 for a font without glyphs.
int32_t TallestGlyph(const CFontBw& font) {
  int32_t tallest = 0;
  for (const FontGlyph& g : font.glyphs) tallest = std::max<int32_t>(tallest, g.height);
  return tallest;
}
}  // namespace
}  // namespace bw

// Reads the layout used from format version 17 on: a 60-byte head whose last field, at 56, is the
// glyph count, with the glyph list right after it.
void CFontBw::LoadFromChunk(const bw::ChunkView& c, uint32_t r) {
  Clear();
  c.Need(r, 60, "a font record");
  bw::ReadCommon(c, *this, r);
  // The sign is dropped: a stored -12 gives size 12.
  size = std::fabs(c.F32(uint64_t{r} + 8));
  ascenderOffset = c.I32(uint64_t{r} + 40);
  ascender = c.I32(uint64_t{r} + 44);
  sdfSpread = c.I32(uint64_t{r} + 48);
  sdfEnabled = sdfSpread > 0;
  lineHeight = c.I32(uint64_t{r} + 52);
  bw::ReadGlyphs(c, *this, uint64_t{r} + 60, c.U32(uint64_t{r} + 56));
  // A stored line height wins; only a zero is replaced, which has to wait until the glyphs are
  // read.
  if (lineHeight == 0) lineHeight = bw::TallestGlyph(*this);
}

// The older layout has a 44-byte head, an integer size and no line height, so the height comes
// from the tallest glyph.
void CFontBw::LoadFromChunkOld(const bw::ChunkView& c, uint32_t r) {
  Clear();
  c.Need(r, 44, "a font record");
  bw::ReadCommon(c, *this, r);
  size = static_cast<float>(c.I32(uint64_t{r} + 8));
  bw::ReadGlyphs(c, *this, uint64_t{r} + 44, c.U32(uint64_t{r} + 40));
  lineHeight = bw::TallestGlyph(*this);
}

namespace bw {
// Fonts and names are gathered in local lists and handed over at the end, so damage found halfway
// throws before the font table is touched.
void Font_LoadChunk(const ChunkView& c, uint8_t formatVersion) {
  const uint32_t n = c.ListCount();
  std::vector<std::unique_ptr<CFontBw>> fonts(n);
  std::vector<std::string> names(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t record = c.ListEntry(i);
    // A missing record keeps its place as a null font with an empty name, so the fonts after it
    // keep their indices.
    if (record == 0) continue;
    auto font = std::make_unique<CFontBw>();
    if (formatVersion >= 17) font->LoadFromChunk(c, record);
    else font->LoadFromChunkOld(c, record);
    const char* name = c.String(c.U32(record));
    names[i] = name != nullptr ? name : "";
    fonts[i] = std::move(font);
  }
  Draw_FontTableReplace(std::move(fonts), std::move(names));
}
}  // namespace bw

