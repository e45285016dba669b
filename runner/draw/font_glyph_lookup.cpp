// Glyph look-up shared by every kind of font: the binary search of the glyph table, the U+25AF
// fake for characters a font lacks, and the kerning pairs of a glyph.
#include "runner/draw/font_glyph_lookup.h"

#include <algorithm>

#include "runner/draw/fonts.h"
#include "runner/draw/glyph_cache.h"
#include "runner/base/frame_timing.h"

namespace bw {
namespace {
constexpr uint32_t kMissingGlyph = 0x25AF;
}  // namespace

const FontGlyph* Draw_FontFindGlyph(const CFontBw* font, uint32_t character) {
  if (font == nullptr || character > 0xFFFF) return nullptr;
  const bool hinted = character < 256;
  if (hinted) {
    const size_t hint = font->glyphHints[character];
    if (hint < font->glyphs.size() && font->glyphs[hint].character == character) return &font->glyphs[hint];
  }
  size_t low = 0, high = font->glyphs.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    const uint16_t code = font->glyphs[mid].character;
    if (code == character) {
      if (hinted && mid <= 0xFFFF) font->glyphHints[character] = static_cast<uint16_t>(mid);
      return &font->glyphs[mid];
    }
    if (code < character) low = mid + 1;
    else high = mid;
  }
  return nullptr;
}

}  // namespace bw

const FontGlyph* CFontBw::GetGlyph(uint32_t character) const {
  const FontGlyph* glyph = bw::Draw_FontFindGlyph(this, character);
  if (glyph == nullptr && character != bw::kMissingGlyph)
    glyph = bw::Draw_FontFindGlyph(this, bw::kMissingGlyph);
  return glyph;
}

FontGlyph* CFontBw::GetGlyph(uint32_t character, bool cacheIt) {
  // The record lives in this font's own table, so dropping the const of the shared search is
  // sound here.
  auto* glyph = const_cast<FontGlyph*>(bw::Draw_FontFindGlyph(this, character));
  if (glyph == nullptr) {
    if (character == bw::kMissingGlyph) return nullptr;
    return GetGlyph(bw::kMissingGlyph, cacheIt);
  }
  if (cacheIt) CacheGlyph(glyph);
  return glyph;
}

const FontKerningPair* CFontBw::FindKerning(uint32_t preceding, const FontGlyph* glyph) const {
  if (glyph == nullptr || glyph->kerningCount <= 0) return nullptr;
  const size_t first = glyph->kerningFirst;
  const size_t count = static_cast<size_t>(glyph->kerningCount);
  if (first > kerning.size() || count > kerning.size() - first) return nullptr;
  const auto begin = kerning.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = begin + static_cast<std::ptrdiff_t>(count);
  const auto it = std::lower_bound(
      begin, end, preceding,
      [](const FontKerningPair& pair, uint32_t c) { return pair.preceding < c; });
  if (it == end || it->preceding != preceding) return nullptr;
  return &*it;
}

bool CFontBw::WaitsForCache(const FontGlyph* glyph) const {
  return glyphCache != nullptr && glyph->width > 0 && glyph->height > 0 && glyph->x == -1 && glyph->y == -1;
}

void CFontBw::CacheGlyph(FontGlyph* glyph) {
  // Page and sprite fonts have their images already; a glyph of no size is never drawn.
  if (glyphCache == nullptr || glyph->width <= 0 || glyph->height <= 0) return;
  const int32_t frame = static_cast<int32_t>(bw::Base_FrameTiming().frameNumber);
  GlyphCacheSlot*& slot = glyphCache->SlotOf(static_cast<size_t>(glyph - glyphs.data()));
  if (WaitsForCache(glyph)) slot = glyphCache->Add(glyph, frame, antialias != 0);
  if (slot != nullptr) slot->lastUsedFrame = frame;
}
