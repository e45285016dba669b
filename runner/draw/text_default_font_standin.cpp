// Stand-in until the font assets build the built-in default font (see text_default_font_standin.h).
#include "runner/draw/text_default_font_standin.h"

#include "runner/draw/fonts.h"

namespace bw {
CFontBw* Font_MakeBuiltinDefault() {
  auto* font = new CFontBw();
  font->lineHeight = 21;
  return font;
}
}  // namespace bw
