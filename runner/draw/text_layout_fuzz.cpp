// Fuzzes the two text layouts with texts from anywhere (scripts read them from files, buffers
// and the network): whatever the bytes, every line lies inside the list's code-point buffer and
// ends at a 0 inside it. The first two bytes pick the width limit or frame; a sprite font with
// advances 3 to 9 measures the rest.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/draw/fonts.h"
#include "runner/draw/string_list.h"
#include "runner/draw/text_break_lines.h"
#include "runner/draw/text_layout_element.h"
#include "runner/draw/text_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace {
void CheckLines(const TStringList& list) {
  int32_t count = 0;
  for (const TextLine* line = list.first; line != nullptr; line = line->next, ++count) {
    if (line->text < list.buffer || line->text > list.buffer + list.length) std::abort();
    const uint32_t* c = line->text;
    while (*c != 0) ++c;
    if (c > list.buffer + list.length) std::abort();
  }
  if (count != list.count) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CSprite sprite;
  static int32_t font = -1;
  if (font < 0) {
    sprite.frameCount = 8;
    sprite.width = 6;
    sprite.height = 10;
    bw::Sprite_TablePut(0, &sprite);
    font = bw::Font_AddSpriteExt(0, "ae \xE2\x96\xAFx-#", false, 0);
    for (FontGlyph& g : bw::Font_Get(font)->glyphs) g.shift = static_cast<int16_t>(3 + g.character % 7);
    bw::Text_SetFont(font);
  }
  if (size < 2) return 0;
  const int32_t limit = static_cast<int8_t>(data[0]);
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  TStringList list;
  bw::Text_SelectFont();
  bw::Text_BreakLines(text.c_str(), limit, &list);
  CheckLines(list);
  float widest = 0, total = 0;
  bw::Text_LayoutElement(text.c_str(), &list, limit, 50, data[1], (data[1] & 0x80) != 0, 1, 2, 3,
                             &widest, &total);
  CheckLines(list);
  return 0;
}
