/*
 * Measures text by breaking it into lines and asking the font about them. Both functions call
 * Text_SelectFont first, so a font set or deleted since the last draw is taken into account before
 * anything is measured.
 */
#include "runner/draw/text_measure.h"

#include <algorithm>

#include "runner/draw/fonts.h"
#include "runner/draw/string_list.h"
#include "runner/draw/text_break_lines.h"
#include "runner/draw/text_state.h"

int32_t bw::Text_MeasureHeight(const char* text, int32_t separation, int32_t widthLimit) {
  Text_SelectFont();
  TStringList lines;
  Text_BreakLines(text, widthLimit, &lines);
  if (lines.count == 0) return 0;
  const int32_t lineHeight = bw::Draw_TextFontInUse()->GetLineHeight();
  if (separation < 0) separation = lineHeight;
  // Three lines with line height 20 and separation 30 give 20 + 30 × 2 = 80.
  return lineHeight + separation * (lines.count - 1);
}

int32_t bw::Text_MeasureWidth(const char* text, int32_t, int32_t widthLimit) {
  Text_SelectFont();
  TStringList lines;
  Text_BreakLines(text, widthLimit, &lines);
  const CFontBw* font = bw::Draw_TextFontInUse();
  int32_t widest = 0;
  for (const TextLine* line = lines.first; line != nullptr; line = line->next)
    widest = std::max(widest, font->MeasureLine(line->text, 0.0f));
  return widest;
}
