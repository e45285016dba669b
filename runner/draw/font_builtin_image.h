#pragma once
// The record compiled into the runner for its built-in default font: a monospaced face, every
// glyph advancing 9 pixels, on one 256 x 128 PNG image.

#include <cstdint>

struct BuiltinFontGlyph {
  uint16_t character;
  int16_t x, y, width, height, shift, offset;
};

struct BuiltinFontRecord {
  const char* name;      // "builtin"
  const char* faceName;  // "Roboto Mono"
  int32_t size;
  bool bold, italic;
  uint32_t rangeWord;  // first character, character set, antialiasing level + 1
  int32_t last;
  float scaleX, scaleY;
  int32_t glyphCount;
  const BuiltinFontGlyph* glyphs;  // characters 32 to 127 in order
  const uint8_t* png;
  uint32_t pngSize;
};

extern const BuiltinFontRecord kBuiltinFontRecord;
