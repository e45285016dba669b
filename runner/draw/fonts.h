#pragma once
// The font table and the font records as far as the asset built-ins reach
// them: run-time fonts opened from font files through FreeType, sprite fonts made from a sprite's
// frames, their names and the properties scripts read. Left to the drawing subsystem: page fonts
// of the FONT chunk, the built-in font, glyph records and kerning of run-time fonts, the glyph
// cache and its texture, signed-distance fields, drawing and measuring.

#include <cstdint>
#include <string>
#include <vector>

struct FontEffectSettings;

struct FontGlyph {
  uint16_t character = 0;
  int16_t x = 0, y = 0;
  int16_t width = 0;  // for a sprite font: the frame drawn for this character
  int16_t height = 0;
  int16_t shift = 0;   // pen advance after the glyph
  int16_t offset = 0;  // pen to glyph image
  int16_t yOffset = 0;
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
  virtual ~CFontBw();
  CFontBw(const CFontBw&) = delete;
  CFontBw& operator=(const CFontBw&) = delete;

  const char* GetFaceName() const { return hasFaceName ? faceName.c_str() : nullptr; }
  float GetSize() const { return size; }
  bool GetBold() const { return bold; }
  bool GetItalic() const { return italic; }
  int32_t GetFirst() const { return first; }
  int32_t GetLast() const { return last; }

  std::string faceName;
  bool hasFaceName = false;
  float size = 12.0f;
  bool bold = false, italic = false;
  int32_t first = 32, last = 128;
  int32_t antialias = 0;
  int32_t spriteIndex = -1;
  int32_t lineHeight = 0;
  float scaleX = 1.0f, scaleY = 1.0f;  // glyph sizes and advances are multiplied by these
  bool valid = true;
  std::vector<FontGlyph> glyphs;  // sorted by character (CFontGM::CompareGlyphCodes)
  std::vector<uint8_t> fileBytes;  // run-time fonts: the font file, read in place by FreeType
  void* face = nullptr;            // run-time fonts: the FreeType face

 private:
  bool LoadFreeType(const char* fileName);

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

CFontBw* Font_Get(int32_t index);  // null outside the table or for an empty slot
bool Font_Exists(int32_t index);
int32_t Font_Count();  // slots, empty ones included
int32_t Font_CountLoaded();  // fonts in the table
const char* Font_GetName(int32_t index);  // "<undefined>" when there is no such font
int32_t Font_FindByName(const char* name);
void Font_ListIds(std::vector<int32_t>& out);
// The table's slots, for the argument readers' validity test.
void* const* Font_Table();

// Each add gives the new font's index (its name "__newfont<index>"), or -1.
int32_t Font_Add(const char* name, float size, bool bold, bool italic, int32_t first,
                 int32_t last);
int32_t Font_AddFromSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddFromSpriteExt(int32_t sprite, const char* characters, bool proportional,
                              int32_t separation);
// The slot keeps its name; false when the font is not in the table or the sprite font fails.
bool Font_ReplaceFromSprite(int32_t font, int32_t sprite, int32_t first, bool proportional,
                            int32_t separation);
bool Font_ReplaceFromSpriteExt(int32_t font, int32_t sprite, const char* characters,
                               bool proportional, int32_t separation);
bool Font_Delete(int32_t index);
// Destroys every font and empties the table.
void Fonts_Clear();
// The table emptied before a game data load.
void Fonts_Init();
