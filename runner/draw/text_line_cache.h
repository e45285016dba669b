#pragma once
// Pictures of whole lines of run-time glyphs, kept on one atlas texture so that a line drawn
// again unchanged costs the device one quad in place of one per glyph. A picture holds the
// line's glyph coverage composited in drawing order (white, the coverage in alpha), so the draw
// colour and alpha still come from the quads. Pictures are found by font and code points; a line
// is pictured the second time it is drawn, so text that changes every frame never pays for a
// picture. The atlas has a fixed largest size: when it is full, the pictures least recently
// drawn before the current frame make room, and a line that finds none is drawn glyph by glyph.
// A font forgets its pictures when it is cleared or destroyed. The atlas keeps its pixels on the
// processor, so a device made again takes them from there. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

class CFontBw;
struct GPUTexture;

namespace bw {

// A part of a line's picture: its place on the atlas and where its top-left lies from the line's
// pen start (x) and top (y less the ascender offset).
struct TextLinePart {
  int32_t atlasX = 0, atlasY = 0, width = 0, height = 0;
  int32_t offsetX = 0, offsetY = 0;
};
// A line's picture, drawn part by part in order. The first part holds every glyph whose ink
// meets no ink of a glyph before it, so each of its pixels is one glyph's texel; each glyph whose
// ink does meet earlier ink is a part of its own after it, so that every pixel takes the glyphs'
// texels in the order the glyph quads give them. A line of spaces has no parts.
struct TextLinePicture {
  std::vector<TextLinePart> parts;
};

// The picture of the line, stamped as drawn now; null when there is none. *picture is set true
// when the line has been drawn before without one, so the caller should make it (never for a
// line whose picture the atlas refused for its size).
const TextLinePicture* Draw_TextLineCacheFind(const CFontBw* font, const uint32_t* text, size_t length,
                                          bool* picture);
// A new picture of the line from a block of coverage (width x height bytes, row by row) that
// holds its parts side by side, their atlas places counted from the block's top-left; null when
// the atlas has no room even after making some (or the block is larger than the atlas allows).
const TextLinePicture* Draw_TextLineCacheAdd(const CFontBw* font, const uint32_t* text, size_t length,
                                         const uint8_t* coverage, int32_t width, int32_t height,
                                         std::vector<TextLinePart> parts);
// The atlas the pictures are on (null before the first picture).
GPUTexture* Draw_TextLineCacheAtlas();
// Drops every picture of the font (its records may be reused by a font drawn differently).
void Draw_TextLineCacheForgetFont(const CFontBw* font);
// Drops every picture and the atlas' contents (its size stays).
void Draw_TextLineCacheClear();

// What the cache holds, for tests and the debug view.
struct TextLineCacheStats {
  int32_t pictures = 0;       // lines pictured
  int32_t pending = 0;        // lines drawn once (to picture on the next draw) or refused
  int32_t atlasWidth = 0, atlasHeight = 0;
  int32_t atlasMaxHeight = 0;  // the height the atlas grows to at most
  int64_t evictions = 0;      // pictures dropped to make room, since the start
};
TextLineCacheStats Draw_TextLineCacheStats();

// Test support: false makes every line the glyph quads', the reference picture.
bool& Draw_TextLineCacheAllowed();

}  // namespace bw
