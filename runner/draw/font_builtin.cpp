// The built-in default font: made from the record compiled into the runner the first time a
// draw needs it, kept until the next game data load.
#include "runner/draw/font_builtin.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runner/draw/font_builtin_image.h"
#include "runner/draw/fonts.h"
#include "runner/graphics/texture_table.h"

namespace bw {
namespace {
// Never destroyed: the font holds a texture, and at exit the texture table and the device may
// already be gone (statics end in the reverse of the order they were first touched). A game data
// load releases the font; the end of the process reclaims the rest.
std::unique_ptr<CFontBw>& Instance() {
  static auto* font = new std::unique_ptr<CFontBw>();
  return *font;
}
}  // namespace
}  // namespace bw

CFontBw::CFontBw(const BuiltinFontRecord& r) : CFontBw() {
  faceName = r.faceName;
  hasFaceName = true;
  size = static_cast<float>(r.size);
  bold = r.bold;
  italic = r.italic;
  first = static_cast<int32_t>(r.rangeWord & 0xFFFF);
  if (const uint32_t set = (r.rangeWord >> 16) & 0xFF) charset = static_cast<int32_t>(set);
  if (const uint32_t aa = r.rangeWord >> 24) antialias = static_cast<int32_t>(aa) - 1;
  last = r.last;
  scaleX = r.scaleX;
  scaleY = r.scaleY;
  // The texture takes over its own copy of the image.
  auto* copy = static_cast<uint8_t*>(std::malloc(r.pngSize));
  std::memcpy(copy, r.png, r.pngSize);
  const int32_t texture = bw::GR_Texture_CreateFromFileData(copy, r.pngSize);
  if (texture < 0) std::free(copy);
  const TextureEntry* e = texture >= 0 ? bw::GR_Texture_GetEntry(texture) : nullptr;
  const auto w = static_cast<int16_t>(e != nullptr ? e->imageWidth : 0);
  const auto h = static_cast<int16_t>(e != nullptr ? e->imageHeight : 0);
  ownedPageEntry = std::make_unique<TexturePageEntry>(
      TexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(texture)});
  pageEntry = ownedPageEntry.get();
  pageWidth = w;
  pageHeight = h;
  for (int32_t i = 0; i < r.glyphCount; ++i) {
    const BuiltinFontGlyph& b = r.glyphs[i];
    FontGlyph g;
    g.character = b.character;
    g.x = b.x;
    g.y = b.y;
    g.width = b.width;
    g.height = b.height;
    g.shift = b.shift;
    g.offset = b.offset;
    glyphs.push_back(g);
    lineHeight = std::max<int32_t>(lineHeight, b.height);
  }
}

namespace bw {

CFontBw* Draw_FontGetBuiltin() {
  std::unique_ptr<CFontBw>& font = Instance();
  if (font == nullptr) font = std::make_unique<CFontBw>(kBuiltinFontRecord);
  return font.get();
}

}  // namespace bw

void bw::Draw_FontReleaseBuiltin() { bw::Instance().reset(); }
