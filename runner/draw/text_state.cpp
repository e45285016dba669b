#include "runner/draw/text_state.h"

#include "runner/draw/fonts.h"
#include "runner/base/draw_state.h"

namespace bw {
namespace {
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
}  // namespace
}  // namespace bw

void bw::Text_SetFont(int32_t font) {
  if (Font_Exists(font)) {
    bw::State().font = font;
    return;
  }
  bw::DefaultFont();
  bw::State().font = -1;
}

int32_t bw::Text_GetFont() { return bw::State().font; }
void bw::Text_SetHAlign(int32_t align) { bw::State().hAlign = bw::Alignment(align); }
void bw::Text_SetVAlign(int32_t align) { bw::State().vAlign = bw::Alignment(align); }
int32_t bw::Text_GetHAlign() { return bw::State().hAlign; }
int32_t bw::Text_GetVAlign() { return bw::State().vAlign; }

void bw::Text_ResetState() {
  bw::TextState& s = bw::State();
  s.font = -1;
  s.hAlign = 0;
  s.vAlign = 0;
  bw::Base_DrawResetColourAndAlpha();
}

// A current font deleted since it was set falls back to the default font here, silently.
void bw::Text_SelectFont() {
  CFontBw* font = Font_Get(bw::State().font);
  bw::State().inUse = font != nullptr ? font : bw::DefaultFont();
}

namespace bw {
CFontBw* Draw_TextFontInUse() {
  if (State().inUse == nullptr) Text_SelectFont();
  return State().inUse;
}
}  // namespace bw
