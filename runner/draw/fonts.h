#pragma once
// The font table and the font records: page fonts of the FONT chunk (glyph images on a texture
// page), sprite fonts made from a sprite's frames, and run-time fonts opened from font files
// through FreeType whose glyphs are rendered on demand into a glyph cache. Drawing and measuring
// text are the text renderer's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/draw/font_effect_settings.h"

class GlyphCache;
struct BuiltinFontRecord;
namespace bw {
class ChunkView;
}
struct RValue;
struct TexturePageEntry;

// Drawn directly after `preceding`, the glyph holding this pair moves the pen by `amount`.
struct FontKerningPair {
  uint16_t preceding = 0;  // a character code
  int16_t amount = 0;
};

struct FontGlyph {
  uint16_t character = 0;
  int16_t x = 0, y = 0;  // run-time fonts: the glyph cache cell, -1 while not cached
  int16_t width = 0;  // for a sprite font: the frame drawn for this character
  int16_t height = 0;
  int16_t shift = 0;   // pen advance after the glyph
  int16_t offset = 0;  // pen to glyph image
  int16_t yOffset = 0;
  // The glyph's kerning pairs: kerningCount entries of the font's kerning table from
  // kerningFirst, sorted by preceding character.
  int16_t kerningCount = 0;
  uint32_t kerningFirst = 0;
};

class CFontBw {
 public:
  CFontBw();
  // A run-time font from a font file: first raised to 0, last lowered to 255; valid when the
  // file is found and FreeType opens it.
  CFontBw(const char* fileName, float sizeArg, bool boldArg, bool italicArg, int32_t firstArg,
          int32_t lastArg);
  // A sprite font: one glyph per character of the UTF-8 text, as many as the sprite has frames,
  // plus a space when none of the characters is one. Invalid for a missing sprite.
  CFontBw(int32_t sprite, const char* characters, bool proportional, int32_t separation);
  // The built-in default font from the record compiled into the runner: its image becomes a
  // texture of its own with a page entry covering it.
  explicit CFontBw(const BuiltinFontRecord& record);
  virtual ~CFontBw();
  CFontBw(const CFontBw&) = delete;
  CFontBw& operator=(const CFontBw&) = delete;

  const char* GetFaceName() const { return hasFaceName ? faceName.c_str() : nullptr; }
  float GetSize() const { return size; }
  bool GetBold() const { return bold; }
  bool GetItalic() const { return italic; }
  int32_t GetFirst() const { return first; }
  int32_t GetLast() const { return last; }
  int32_t GetSDFSpread() const { return sdfSpread; }
  bool IsSDFEnabled() const { return sdfEnabled; }
  // A run-time font: its glyph images live in its glyph cache.
  bool HasGlyphCache() const { return glyphCache != nullptr; }
  // The texture the glyphs are drawn from: the page entry's texture when the font has one, else
  // the run-time texture (-1 for a sprite font).
  int32_t GetTexture() const;

  // The glyph of a character; a character the font lacks gives its U+25AF glyph, and null when
  // that is missing too. With cacheIt, a run-time font's glyph is rendered into the glyph cache
  // when it is not there and its cache slot is stamped with the current frame (drawing asks for
  // that; measuring never does).
  FontGlyph* GetGlyph(uint32_t character, bool cacheIt);
  const FontGlyph* GetGlyph(uint32_t character) const;
  // The glyph's kerning pair for the character drawn before it, or null.
  const FontKerningPair* FindKerning(uint32_t preceding, const FontGlyph* glyph) const;

  // Run-time fonts only: switch the glyph cache to or from distance fields, or change the
  // spread they are made with; either empties the cache when the rendering changes.
  void SetSDFEnabled(bool enabled);
  void SetSDFSpread(int32_t spread);
  // A new struct with every effect setting (the "effectParams" of font_get_info).
  void GetEffectParams(RValue* out) const;
  // Releases everything the font holds and returns it to the defaults.
  void Clear();
  // Fills the font from a FontChunkRecord of the FONT chunk: the long layout of format version
  // 17 on, the short one before. Damaged records throw the loader's error.
  void LoadFromChunk(const bw::ChunkView& chunk, uint32_t record);
  void LoadFromChunkOld(const bw::ChunkView& chunk, uint32_t record);

  std::string faceName;
  bool hasFaceName = false;
  const TexturePageEntry* pageEntry = nullptr;  // page fonts: in the loaded game data file
  float size = 12.0f;
  int32_t ascenderOffset = 0;  // subtracted, times scale y, from the y of every drawn line
  int32_t ascender = 0;
  int32_t sdfSpread = 8;  // distance range of distance-field glyphs, in pixels
  FontEffectSettings effects;
  int32_t charset = 0;
  int32_t antialias = 0;
  int32_t first = 32, last = 128;
  int32_t spriteIndex = -1;
  int32_t pageWidth = 0, pageHeight = 0;  // the page entry's region
  int32_t lineHeight = 0;
  int32_t textureIndex = -1;  // run-time fonts: the glyph cache texture
  float scaleX = 1.0f, scaleY = 1.0f;  // glyph sizes and advances are multiplied by these
  float quadPad = 0.5f;  // how far glyph quads and their texture coordinates widen outwards
  bool bold = false, italic = false;
  bool valid = true;
  bool sdfEnabled = false;
  std::vector<FontGlyph> glyphs;  // sorted by character (CFontGM::CompareGlyphCodes)
  // Where Draw_FontFindGlyph last found each character below 256 in `glyphs`. A hint is checked
  // against the record it names before it is taken, so a table changed since only sends the
  // search back to bisection; text is mostly such characters, each looked up per glyph drawn.
  mutable uint16_t glyphHints[256] = {};
  std::vector<FontKerningPair> kerning;  // every glyph's pairs, each glyph's run sorted
  std::vector<uint8_t> fileBytes;  // run-time fonts: the font file, read in place by FreeType
  void* face = nullptr;            // run-time fonts: the FreeType face
  std::unique_ptr<GlyphCache> glyphCache;  // run-time fonts only
  std::unique_ptr<TexturePageEntry> ownedPageEntry;  // the built-in font's, with its texture

 private:
  bool LoadFreeType(const char* fileName);
  // Run-time fonts: puts the glyph into the glyph cache when it is not there and stamps its slot.
  void CacheGlyph(FontGlyph* glyph);
  // Whether CacheGlyph would render the glyph's image into the glyph cache first.
  bool WaitsForCache(const FontGlyph* glyph) const;
  // GetGlyph(character, true) for a line that holds room in the vertex batch: release() is
  // called first when the glyph is to be rendered into the glyph cache, which may draw what the
  // batch holds.
  template <class Release>
  FontGlyph* GetGlyphToDraw(uint32_t character, Release&& release);

  // ---- measuring (font_measure.cpp) and drawing lines of code points (font_draw_text.cpp) ----
 public:
  int32_t GetCharAdvance(uint32_t character) const;
  int32_t MeasureLine(const uint32_t* text, float spacing) const;
  int32_t GetLineHeight(const char* text = nullptr) const;
  float MeasureRun(const uint32_t* codes, int32_t count, float spacing) const;
  void DrawText(float x, float y, const uint32_t* text, uint32_t colour, float alpha);
  void DrawTextColour(float x, float y, const uint32_t* text, uint32_t c1, uint32_t c2,
                      uint32_t c3, uint32_t c4, float alpha);
  void DrawTextSpaced(float x, float y, const uint32_t* text, uint32_t colour, float alpha,
                      float characterSpacing, float spaceSpacing, bool baseline,
                      const FontEffectSettings* settings);
  void DrawTextTransformed(float x, float y, const uint32_t* text, float xScale, float yScale,
                           float angle, uint32_t colour, float alpha);
  void DrawTextTransformedColour(float x, float y, const uint32_t* text, float xScale,
                                 float yScale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                 uint32_t c4, float alpha);
};

// The switch that font_add_enable_aa sets: fonts made while it is on are smoothed.
extern bool Font_AntiAliasDefault;

namespace bw {
CFontBw* Font_Get(int32_t index);  // null outside the table or for an empty slot
bool Font_Exists(int32_t index);
int32_t Font_Count();  // slots, empty ones included
int32_t Font_CountLoaded();  // fonts in the table
const char* Font_GetName(int32_t index);  // "<undefined>" when there is no such font
int32_t Font_Find(const char* name);
void Font_ListIds(std::vector<int32_t>& out);

// Each add gives the new font's index (its name "__newfont<index>"), or -1.
int32_t Font_Add(const char* name, float size, bool bold, bool italic, int32_t first,
                     int32_t last);
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional,
                              int32_t separation);
// The slot keeps its name; false when the font is not in the table or the sprite font fails.
bool Font_ReplaceSprite(int32_t font, int32_t sprite, int32_t first, bool proportional,
                            int32_t separation);
bool Font_ReplaceSpriteExt(int32_t font, int32_t sprite, const char* characters,
                               bool proportional, int32_t separation);
bool Font_Delete(int32_t index);

// Before a game data load: FreeType started and the table emptied.
void Font_Init();
// The FONT chunk reader (the game data file's format version chooses the record layout); the
// table holds its fonts only once the whole chunk has been read.
void Font_LoadChunk(const ChunkView& chunk, uint8_t formatVersion);
// The table replaced by these slots (null slots stay empty) and their names.
void Draw_FontTableReplace(std::vector<std::unique_ptr<CFontBw>> fonts, std::vector<std::string> names);
// The table's slots, for the argument readers' validity test.
void* const* Draw_FontTable();
// Destroys every font, the built-in one included, and empties the table.
void Draw_FontsClear();
// Whether run-time glyphs drawn unscaled on whole pixels sample their texels directly rather
// than through the interpolating filter, which gives the same pixels there at a lower cost
// (test support: off, the filter in use samples them, the reference picture).
bool& Draw_FontDirectTexelSampling();
// The built-in default font, made at its first use; drawn whenever no valid font is selected.
CFontBw* Draw_FontGetBuiltin();
}  // namespace bw
