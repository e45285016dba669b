/*
 * Breaks texts into lines, places them around an anchor and passes each line to the font for
 * drawing. The entry points that take raw text build a TextDrawFrame, move the anchor for the
 * vertical alignment and give RunPasses a callback that draws all the lines. That callback runs
 * once, or twice when the font has a shadow, so it must start again from the first line and leave
 * nothing changed between runs. Text_DrawLayout skips breaking and alignment because its lines
 * already carry their offsets.
 */
#include "runner/draw/text_draw.h"

#include <cmath>

#include "runner/base/draw_state.h"
#include "runner/draw/fonts.h"
#include "runner/base/draw_state.h"
#include "runner/draw/string_list.h"
#include "runner/draw/text_break_lines.h"
#include "runner/draw/font_effect_settings.h"
#include "runner/draw/font_sdf.h"
#include "runner/draw/text_state.h"

namespace bw {
namespace {

// A text broken into lines with the font in use, and the separation that places them.
struct TextDrawFrame {
  CFontBw* font;
  TStringList lines;
  int32_t lineHeight;
  int32_t separation;

  TextDrawFrame(const char* text, int32_t separationArg, int32_t widthLimit) {
    // The font must be selected before breaking, because word wrapping measures with the font in
    // use.
    Text_SelectFont();
    font = Draw_TextFontInUse();
    Text_BreakLines(text, widthLimit, &lines);
    lineHeight = font->GetLineHeight();
    // Only a negative argument selects the line height. With a line height of 8, -1 gives 8, while
    // 0 stays 0 and puts all lines on one row.
    separation = separationArg < 0 ? lineHeight : separationArg;
  }
};

// Runs the shadow pass (when the font draws one) and then the main pass; each gets the
// drop-shadow offset to start from (0, 0 for the main pass).
template <class Pass>
void RunPasses(CFontBw* font, const FontEffectSettings* settings, Pass pass) {
  // The shadow goes first so that the main text lands on top of it. An SDF font needs its own
  // begin and end around each pass, since the shadow flag differs between them.
  const bool sdf = font->IsSDFEnabled();
  if (Font_UsesShadowPass(font, settings)) {
    const FontEffectSettings& effects = settings != nullptr ? *settings : font->effects;
    if (sdf) Font_BeginSDF(font, true, settings);
    pass(effects.dropShadowOffsetX, effects.dropShadowOffsetY);
    if (sdf) Font_EndSDF();
  }
  if (sdf) Font_BeginSDF(font, false, settings);
  pass(0.0f, 0.0f);
  if (sdf) Font_EndSDF();
}

// The top byte is dropped because alpha travels to the font as a separate argument.
uint32_t DrawColourRGB() { return Draw_GetColour() & 0xFFFFFFu; }

// The horizontal shift of a line for the current alignment, in whole pixels toward zero.
int32_t AlignShift(const CFontBw* font, const uint32_t* text) {
  switch (Text_GetHAlign()) {
    case 1: return font->MeasureLine(text, 0.0f) / 2;
    case 2: return font->MeasureLine(text, 0.0f);
    default: return 0;
  }
}

// Rotated drawing: the line step along the rotated downward axis and each line's start.
struct Rotated {
  float sn, cs;
  Rotated(float angle) {
    const float radians = angle * 3.1415927f / 180.0f;
    sn = std::sin(radians);
    cs = std::cos(radians);
  }
};

template <class DrawLine>
void DrawTransformedLines(TextDrawFrame& f, float x, float y, float xScale, float yScale, float angle,
                          DrawLine drawLine) {
  const Rotated r(angle);
  // The step points down the rotated text. With separation 8 and scale 1 it is (0, 8) at 0 degrees
  // and about (8, 0) at 90, where the next line lies to the right.
  const float stepX = r.sn * yScale * static_cast<float>(f.separation);
  const float stepY = r.cs * yScale * static_cast<float>(f.separation);
  const float n = static_cast<float>(f.lines.count);
  switch (Text_GetVAlign()) {
    // Moves the anchor back along the step direction, counting a full separation for every line,
    // the last included.
    case 1: x -= n * stepX * 0.5f; y -= n * stepY * 0.5f; break;
    case 2: x -= n * stepX; y -= n * stepY; break;
    default: break;
  }
  // The font's own scale enters the glyph scale and the shadow offset; the line step and the
  // alignment shift below apply only the caller's scale.
  const float glyphXScale = xScale * f.font->scaleX, glyphYScale = yScale * f.font->scaleY;
  RunPasses(f.font, nullptr, [&](float ox, float oy) {
    // The shadow offset turns with the text: at 90 degrees and scale 1, an offset of (2, 0) moves
    // the start 2 pixels up the screen.
    float startX = x + ox * glyphXScale * r.cs + oy * glyphYScale * r.sn;
    float startY = y - ox * glyphXScale * r.sn + oy * glyphYScale * r.cs;
    for (const TextLine* line = f.lines.first; line != nullptr; line = line->next) {
      if (line->text[0] != 0) {
        const float w = static_cast<float>(f.font->MeasureLine(line->text, 0.0f));
        const int32_t h = Text_GetHAlign();
        const float d = h == 1 ? -w * xScale * 0.5f : h == 2 ? -w * xScale : 0.0f;
        drawLine(startX + d * r.cs, startY - d * r.sn, line->text, glyphXScale, glyphYScale);
      }
      // The step is taken for empty lines too, so a blank line keeps its place.
      startX += stepX;
      startY += stepY;
    }
  });
}

}  // namespace
}  // namespace bw

void bw::Text_Draw(float x, float y, const char* text, int32_t separation, int32_t widthLimit) {
  bw::TextDrawFrame f(text, separation, widthLimit);
  const int32_t n = f.lines.count;
  switch (Text_GetVAlign()) {
    // Here the last line counts as one line height, not one separation. Two lines of height 8 with
    // separation 12 move up 4 + 6 = 10 for middle and 8 + 12 = 20 for bottom.
    case 1: y -= static_cast<float>(f.lineHeight / 2 + ((n - 1) * f.separation) / 2); break;
    case 2: y -= static_cast<float>(f.lineHeight + (n - 1) * f.separation); break;
    default: break;
  }
  const uint32_t colour = bw::DrawColourRGB();
  const float alpha = bw::Draw_GetAlpha();
  bw::RunPasses(f.font, nullptr, [&](float ox, float oy) {
    int32_t k = 0;
    for (const TextLine* line = f.lines.first; line != nullptr; line = line->next, ++k) {
      // The loop header still advances k after this, so a blank line takes up its row.
      if (line->text[0] == 0) continue;
      const float lineX = x + ox - static_cast<float>(bw::AlignShift(f.font, line->text));
      const float lineY = y + oy + static_cast<float>(k * f.separation);
      f.font->DrawText(lineX, lineY, line->text, colour, alpha);
    }
  });
}

void bw::Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t widthLimit,
                             uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
  bw::TextDrawFrame f(text, separation, widthLimit);
  const int32_t n = f.lines.count;
  switch (Text_GetVAlign()) {
    // Counts a separation for each line, so the two lines of height 8 and separation 12 move up 12
    // for middle and 24 for bottom, unlike in Text_Draw.
    case 1: y -= static_cast<float>((n * f.separation) / 2); break;
    case 2: y -= static_cast<float>(n * f.separation); break;
    default: break;
  }
  bw::RunPasses(f.font, nullptr, [&](float ox, float oy) {
    int32_t k = 0;
    for (const TextLine* line = f.lines.first; line != nullptr; line = line->next, ++k) {
      if (line->text[0] == 0) continue;
      const float lineX = x + ox - static_cast<float>(bw::AlignShift(f.font, line->text));
      const float lineY = y + oy + static_cast<float>(k * f.separation);
      f.font->DrawTextColour(lineX, lineY, line->text, c1, c2, c3, c4, alpha);
    }
  });
}

void bw::Text_DrawTransformed(float x, float y, const char* text, int32_t separation,
                                  int32_t widthLimit, float xScale, float yScale, float angle) {
  bw::TextDrawFrame f(text, separation, widthLimit);
  const uint32_t colour = bw::DrawColourRGB();
  const float alpha = bw::Draw_GetAlpha();
  bw::DrawTransformedLines(f, x, y, xScale, yScale, angle,
                            [&](float lx, float ly, const uint32_t* line, float xs, float ys) {
                              // The glyphs must get the same angle that placed the lines, or the
                              // letters would turn out of step with their row.
                              f.font->DrawTextTransformed(lx, ly, line, xs, ys, angle, colour,
                                                          alpha);
                            });
}

void bw::Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation,
                                        int32_t widthLimit, float xScale, float yScale, float angle,
                                        uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
  bw::TextDrawFrame f(text, separation, widthLimit);
  bw::DrawTransformedLines(f, x, y, xScale, yScale, angle,
                            [&](float lx, float ly, const uint32_t* line, float xs, float ys) {
                              f.font->DrawTextTransformedColour(lx, ly, line, xs, ys, angle, c1,
                                                                c2, c3, c4, alpha);
                            });
}

void bw::Text_DrawLayout(float x, float y, const TStringList* lines, float characterSpacing,
                             const FontEffectSettings* settings, bool baseline) {
  if (lines == nullptr) return;
  // The offsets were computed by the layout, so the font set now and the character spacing passed
  // in should be those the layout used, as Text_DrawBlock arranges.
  Text_SelectFont();
  CFontBw* font = bw::Draw_TextFontInUse();
  const uint32_t colour = bw::DrawColourRGB();
  const float alpha = bw::Draw_GetAlpha();
  bw::RunPasses(font, settings, [&](float ox, float oy) {
    for (const TextLine* line = lines->first; line != nullptr; line = line->next) {
      if (line->text == nullptr || line->text[0] == 0) continue;
      font->DrawTextSpaced(x + ox + line->xOffset, y + oy + line->yOffset, line->text, colour,
                           alpha, characterSpacing, line->extraSpaceWidth, baseline, settings);
    }
  });
}
