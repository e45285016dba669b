#pragma once
// Glyphs rasterised at build time through FreeType from a font file: the sprite fonts' glyph
// frames, and the words written on generated panels. Glyphs are rendered in one bit per pixel
// with the font's hinting, so they stay crisp; the result depends only on the font file and
// FreeType, so two builds give the same pixels. Below about ten pixels a face's strokes merge
// (see sprite_font_glyph.h for what the small frames take instead).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin {

class FontRaster {
 public:
  FontRaster();
  ~FontRaster();
  FontRaster(const FontRaster&) = delete;
  FontRaster& operator=(const FontRaster&) = delete;

  // Reads a face from the bytes of a font file (they may come from anywhere: a face FreeType
  // rejects, or one without a usable character map, is false with *error).
  bool Load(std::vector<uint8_t> bytes, std::string* error);
  // Whether the face has a glyph of its own for the character.
  bool HasGlyph(char32_t c) const;

  // The pixel size glyph frames of w x h are drawn at: the largest at which every printable
  // ASCII glyph fits the frame on one baseline with a column to spare at its side; 0 when none.
  int32_t FrameSize(int32_t w, int32_t h);
  // A w x h frame with the character drawn in `colour` on clear at FrameSize(w, h), its inked
  // columns centred; a space is clear.
  CBitmap32 GlyphFrame(int32_t w, int32_t h, char32_t c, uint32_t colour);
  // Writes UTF-8 text with its top at y, starting at x, `pixels` high; returns its width.
  int32_t DrawText(CBitmap32& p, int32_t x, int32_t y, const std::string& text, int32_t pixels, uint32_t colour);
  int32_t TextWidth(const std::string& text, int32_t pixels);

 private:
  struct Face;
  std::unique_ptr<Face> face_;
};

// The font files the generated art draws with, from the Debian package fonts-dejavu-core (in
// the system font folders): a fixed-width face for the sprite fonts (the book weight: at the
// sprite fonts' sizes the bold one's doubled stems fill M and N in) and a bold one for panels.
// Null with *error when the file is missing or does not load; loaded once per process.
FontRaster* GlyphFontRaster(std::string* error);
FontRaster* PanelFontRaster(std::string* error);

}  // namespace bw::datawin
