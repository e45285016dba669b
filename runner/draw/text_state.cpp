#include "runner/draw/text_state.h"

#include "runner/draw/fonts.h"
#include "runner/base/draw_state.h"

namespace bw::text_state_detail {
struct TextState {
  int32_t font = -1;
  int32_t hAlign = 0;
  int32_t vAlign = 0;
  CFontBw* inUse = nullptr;
};
TextState& State() {
  static TextState state;
  return state;
}
// The built-in font, made on first need.
CFontBw* DefaultFont() { return Draw_FontGetBuiltin(); }
int32_t Alignment(int32_t value) { return value == 1 || value == 2 ? value : 0; }
}  // namespace bw::text_state_detail

namespace tsd = bw::text_state_detail;

void Text_SetFont(int32_t font) {
  if (Font_Exists(font)) {
    tsd::State().font = font;
    return;
  }
  tsd::DefaultFont();
  tsd::State().font = -1;
}

int32_t Text_GetFont() { return tsd::State().font; }
void Text_SetHAlign(int32_t align) { tsd::State().hAlign = tsd::Alignment(align); }
void Text_SetVAlign(int32_t align) { tsd::State().vAlign = tsd::Alignment(align); }
int32_t Text_GetHAlign() { return tsd::State().hAlign; }
int32_t Text_GetVAlign() { return tsd::State().vAlign; }

void Text_ResetState() {
  tsd::TextState& s = tsd::State();
  s.font = -1;
  s.hAlign = 0;
  s.vAlign = 0;
  bw::Base_DrawResetColourAndAlpha();
}

// A current font deleted since it was set falls back to the default font here, silently.
void Text_SelectFont() {
  CFontBw* font = Font_Get(tsd::State().font);
  tsd::State().inUse = font != nullptr ? font : tsd::DefaultFont();
}

namespace bw {
CFontBw* Draw_TextFontInUse() {
  if (tsd::State().inUse == nullptr) Text_SelectFont();
  return tsd::State().inUse;
}
}  // namespace bw
