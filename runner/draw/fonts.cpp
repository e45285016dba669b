/*
 * Keeps the table of fonts that the rest of the program names by index, and builds fonts whose
 * glyphs are the frames of a sprite. The table owns its fonts: a new one is constructed first and
 * enters it if valid, a replaced or deleted one is destroyed through Clear, which releases its
 * caches, texture and FreeType face in a fixed order. Deleting empties a slot without moving the
 * others, so indices stay stable until the whole table is cleared.
 */
#include "runner/draw/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "runner/base/utf8_text.h"
#include "runner/draw/font_builtin.h"
#include "runner/draw/font_freetype.h"
#include "runner/draw/glyph_cache.h"
#include "runner/draw/glyph_run.h"
#include "runner/draw/text_line_cache.h"
#include "runner/graphics/texture_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

bool Font_AntiAliasDefault = true;

namespace bw {
namespace {
// Three parallel lists with one entry per font index, which must grow and shrink together. A null
// font marks a deleted or empty slot, and named tells whether the name at that index counts.
struct FontTable {
  std::vector<CFontBw*> fonts;
  std::vector<std::string> names;
  std::vector<bool> named;
};
FontTable& Table() {
  static FontTable table;
  return table;
}
// The characters first, first + 1, ... one per frame of the sprite.
std::string SpriteCharacters(int32_t sprite, int32_t first) {
  std::string text;
  const CSprite* s = Sprite_Get(sprite);
  if (s == nullptr) return text;
  // Codes below zero become 0. Four bytes are enough for one UTF-8 character.
  for (int32_t i = 0; i < s->frameCount; ++i) {
    char bytes[4];
    char* end = bytes;
    Utf8_PutChar(&end, static_cast<uint32_t>(std::max(first + i, 0)));
    text.append(bytes, end);
  }
  return text;
}
// Takes ownership. An invalid font is destroyed on return and gives -1. New fonts go at the end,
// so the slot of a deleted font is not reused and an old index does not come to mean a new font.
int32_t AddFont(std::unique_ptr<CFontBw> font) {
  FontTable& t = Table();
  if (!font->valid) return -1;
  const auto index = static_cast<int32_t>(t.fonts.size());
  // Making room before release means the push_back below does not have to allocate once the
  // pointer has left its owner.
  if (t.fonts.size() == t.fonts.capacity()) {
    t.fonts.reserve(t.fonts.size() + 5);
    t.names.reserve(t.names.size() + 5);
  }
  char name[256];
  // The name follows the index: the font at index 7 is called "__newfont7".
  std::snprintf(name, sizeof name, "__newfont%d", index);
  t.fonts.push_back(font.release());
  t.names.emplace_back(name);
  t.named.push_back(true);
  return index;
}
// The index and name entries stay as they are. An invalid font leaves the old one in place, and
// since deleting null does nothing, an empty slot can be filled too.
bool ReplaceFont(int32_t index, std::unique_ptr<CFontBw> font) {
  FontTable& t = Table();
  if (index < 0 || index >= static_cast<int32_t>(t.fonts.size()) || !font->valid) return false;
  delete t.fonts[static_cast<size_t>(index)];
  t.fonts[static_cast<size_t>(index)] = font.release();
  return true;
}
}  // namespace
}  // namespace bw

// The spread is taken from the global setting at construction; changing that setting later does
// not alter this font.
CFontBw::CFontBw() : sdfSpread(bw::Draw_FontCurrentSDFSpread()) {}

// Pairs the characters with the sprite's frames in order and stops at the shorter of the two.
// Without a space among the characters one is added at the end. A missing or empty sprite marks
// the font invalid, which the table functions then turn down.
CFontBw::CFontBw(int32_t sprite, const char* characters, bool proportional, int32_t separation)
    : CFontBw() {
  const CSprite* s = bw::Sprite_Get(sprite);
  if (s == nullptr || s->frameCount <= 0) {
    valid = false;
    return;
  }
  if (s->name != nullptr) {
    faceName = s->name;
    hasFaceName = true;
  }
  spriteIndex = sprite;
  std::vector<uint32_t> codes;
  for (const char* p = characters; p != nullptr && *p != 0;) codes.push_back(bw::Utf8_GetChar(&p));
  const bool hasSpace = std::find(codes.begin(), codes.end(), 32u) != codes.end();
  const size_t n = std::min(codes.size(), static_cast<size_t>(s->frameCount));
  const size_t total = hasSpace ? n : n + 1;
  int16_t widest = 0;
  for (size_t j = 0; j < total; ++j) {
    FontGlyph g;
    g.character = static_cast<uint16_t>(j < n ? codes[j] : 32u);
    // For a sprite font this holds the frame number, not a width in pixels. It keeps the link to
    // the image after the sort below changes the order.
    g.width = static_cast<int16_t>(j);
    g.height = static_cast<int16_t>(s->height);
    // A proportional glyph spans its frame's image: the cropped region of its page entry, or
    // the sprite's bounding box when it has no page entries or is a vector sprite.
    int32_t left = 0, right = s->width;
    // The added space may lie one past the last frame, so the frame list must not be read for it.
    if (proportional && static_cast<int32_t>(j) < s->frameCount) {
      const TexturePageEntry* entry = s->frames != nullptr && s->kind != SpriteKind::Vector &&
                                              s->kind != SpriteKind::VectorShape
                                          ? s->frames[j]
                                          : nullptr;
      if (entry != nullptr) {
        left = entry->xOffset;
        right = entry->xOffset + entry->width;
      } else {
        left = static_cast<int32_t>(s->bbox[0]);
        // The box's right side is inclusive, hence the added 1.
        right = static_cast<int32_t>(s->bbox[2]) + 1;
      }
    }
    // A page entry with offset 3 and width 10 and a separation of 2 gives an advance of 12 and an
    // offset of -3, which moves the cropped image back to the pen. A fixed-width glyph of a 16
    // pixel sprite gives 18 and 0.
    g.shift = static_cast<int16_t>(right - left + separation);
    g.offset = static_cast<int16_t>(-left);
    if (j < n && g.character != 32) widest = std::max(widest, g.shift);
    glyphs.push_back(g);
  }
  lineHeight = s->height;
  // The added space advances as far as the widest character. This must come before the sort, while
  // that space is still the last glyph.
  if (!hasSpace) glyphs.back().shift = widest;
  std::qsort(glyphs.data(), glyphs.size(), sizeof(FontGlyph), CFontGM::CompareGlyphCodes);
  first = glyphs.front().character;
  last = first + static_cast<int32_t>(glyphs.size());
}

CFontBw::~CFontBw() { Clear(); }

void CFontBw::Clear() {
  // Pictures of its lines would be taken for another font's made in this record.
  bw::Draw_TextLineCacheForgetFont(this);
  // The cache renders from the face, so it goes first.
  glyphCache.reset();
  // The texture is freed through the entry, so the entry itself goes afterwards.
  if (ownedPageEntry != nullptr) bw::GR_Texture_Free(ownedPageEntry->textureIndex);
  ownedPageEntry.reset();
  // FreeType reads a face opened from memory out of the caller's buffer until the face is done, so
  // fileBytes is emptied after this.
  if (face != nullptr) FT_Done_Face(static_cast<FT_Face>(face));
  face = nullptr;
  fileBytes.clear();
  glyphs.clear();
  kerning.clear();
  faceName.clear();
  hasFaceName = false;
  pageEntry = nullptr;
  // From here on the fields return to default values, so the record can be filled again; the
  // spread is read from the global setting as in the constructor.
  size = 12.0f;
  ascenderOffset = ascender = 0;
  sdfSpread = bw::Draw_FontCurrentSDFSpread();
  effects = FontEffectSettings{};
  charset = antialias = 0;
  first = 32;
  last = 128;
  spriteIndex = -1;
  pageWidth = pageHeight = lineHeight = 0;
  textureIndex = -1;
  scaleX = scaleY = 1.0f;
  quadPad = 0.5f;
  bold = italic = false;
  valid = true;
  sdfEnabled = false;
}

// The index in the page entry wins; the font's own field counts when there is no entry.
int32_t CFontBw::GetTexture() const {
  return pageEntry != nullptr ? pageEntry->textureIndex : textureIndex;
}

// Gives null both for an index out of range and for a deleted font, so one test covers both cases
// for the functions below.
CFontBw* bw::Font_Get(int32_t index) {
  const auto& fonts = bw::Table().fonts;
  if (index < 0 || index >= static_cast<int32_t>(fonts.size())) return nullptr;
  return fonts[static_cast<size_t>(index)];
}

bool bw::Font_Exists(int32_t index) { return Font_Get(index) != nullptr; }

// Counts slots, deleted ones included, which makes it the bound for a loop over indices;
// Font_CountLoaded leaves the empty ones out.
int32_t bw::Font_Count() { return static_cast<int32_t>(bw::Table().fonts.size()); }

int32_t bw::Font_CountLoaded() {
  int32_t n = 0;
  for (int32_t i = 0; i < Font_Count(); ++i) n += Font_Exists(i) ? 1 : 0;
  return n;
}

// The pointer refers to the table's own string and is good until that name or the table changes.
const char* bw::Font_GetName(int32_t index) {
  const auto& t = bw::Table();
  if (Font_Get(index) == nullptr || !t.named[static_cast<size_t>(index)]) return "<undefined>";
  return t.names[static_cast<size_t>(index)].c_str();
}

int32_t bw::Font_Find(const char* name) {
  const auto& t = bw::Table();
  if (name == nullptr) return -1;
  for (size_t i = 0; i < t.fonts.size(); ++i) {
    // With duplicate names the lowest index wins.
    if (t.fonts[i] != nullptr && t.named[i] && t.names[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

void bw::Font_ListIds(std::vector<int32_t>& out) {
  const auto& fonts = bw::Table().fonts;
  for (size_t i = 0; i < fonts.size(); ++i) {
    if (fonts[i] != nullptr) out.push_back(static_cast<int32_t>(i));
  }
}

namespace bw {

void* const* Draw_FontTable() {
  // Points into the vector's storage, so adding a font can make an earlier result stale. Deleted
  // fonts appear as null.
  return reinterpret_cast<void* const*>(Table().fonts.data());
}

}  // namespace bw

int32_t bw::Font_Add(const char* name, float size, bool bold, bool italic, int32_t first,
                         int32_t last) {
  return bw::AddFont(
      std::make_unique<CFontBw>(name, size, bold, italic, first, last));
}

int32_t bw::Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
  // The string outlives the constructor call that reads it. A sprite that does not exist gives an
  // empty text and then an invalid font, so the result is -1.
  const std::string text = bw::SpriteCharacters(sprite, first);
  return bw::AddFont(
      std::make_unique<CFontBw>(sprite, text.c_str(), proportional, separation));
}

int32_t bw::Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional,
                              int32_t separation) {
  return bw::AddFont(
      std::make_unique<CFontBw>(sprite, characters, proportional, separation));
}

bool bw::Font_ReplaceSprite(int32_t font, int32_t sprite, int32_t first, bool proportional,
                            int32_t separation) {
  const std::string text = bw::SpriteCharacters(sprite, first);
  return bw::ReplaceFont(
      font, std::make_unique<CFontBw>(sprite, text.c_str(), proportional, separation));
}

bool bw::Font_ReplaceSpriteExt(int32_t font, int32_t sprite, const char* characters,
                               bool proportional, int32_t separation) {
  return bw::ReplaceFont(
      font, std::make_unique<CFontBw>(sprite, characters, proportional, separation));
}

// The slot stays with a null font and a cleared name, so the fonts after it keep their indices. A
// second delete of the same index returns false.
bool bw::Font_Delete(int32_t index) {
  auto& t = bw::Table();
  if (Font_Get(index) == nullptr) return false;
  delete t.fonts[static_cast<size_t>(index)];
  t.fonts[static_cast<size_t>(index)] = nullptr;
  t.names[static_cast<size_t>(index)].clear();
  t.named[static_cast<size_t>(index)] = false;
  return true;
}

void bw::Draw_FontTableReplace(std::vector<std::unique_ptr<CFontBw>> fonts,
                           std::vector<std::string> names) {
  Draw_FontsClear();
  auto& t = bw::Table();
  for (size_t i = 0; i < fonts.size(); ++i) {
    // Has to be read before release, which leaves fonts[i] null. An entry that is null from the
    // start keeps its index as an empty slot.
    t.named.push_back(fonts[i] != nullptr);
    t.fonts.push_back(fonts[i].release());
    t.names.push_back(i < names.size() ? std::move(names[i]) : std::string());
  }
}

// Before a load the font table starts empty, with FreeType started and its spread read.
void bw::Font_Init() {
  bw::Draw_FontStartFreeType();
  bw::Draw_FontsClear();
}

namespace bw {

void Draw_FontsClear() {
  auto& t = Table();
  // Deleted fonts are null here, and delete accepts that.
  for (CFontBw* f : t.fonts) delete f;
  t.fonts.clear();
  t.names.clear();
  t.named.clear();
  // The built-in font's texture goes with the others; it is made again when next drawn.
  Draw_FontReleaseBuiltin();
}

}  // namespace bw
