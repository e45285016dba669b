#include "runner/draw/text_break_lines.h"

#include "runner/draw/fonts.h"
#include "runner/draw/string_list.h"
#include "runner/draw/text_state.h"
#include "runner/base/consoles.h"

namespace bw {
namespace {
constexpr uint32_t kTextBreakLinesCR = 13, kLF = 10, kSpace = 32;
constexpr int32_t kNoLimit = 10000000;
bool IsBreak(uint32_t c) { return c == kTextBreakLinesCR || c == kLF; }
}  // namespace
}  // namespace bw

// U+2007 (figure space) and U+00A0 (no-break space) are meant to hold words together, so they
// are not whitespace here; the terminating 0 is.
bool bw::Text_IsWhitespace(uint32_t c) {
  switch (c) {
    case 0: case 9: case 10: case 11: case 12: case 13: case 32: case 0x85: case 0x1680:
    case 0x180E: case 0x2028: case 0x2029: case 0x205F: case 0x3000:
      return true;
    default:
      return (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200D);
  }
}

void bw::Text_BreakLines(const char* text, int32_t widthLimit, TStringList* list) {
  list->Clear();
  const int32_t n = list->Decode(text);
  if (n < 1) return;
  uint32_t* buf = list->buffer;  // n code points and a 0 after them
  const bool wrap = widthLimit >= 0;
  const int32_t limit = wrap ? widthLimit : bw::kNoLimit;
  const CFontBw* font = wrap ? bw::Draw_TextFontInUse() : nullptr;

  int32_t lineStart = 0, pos = 0;
  uint32_t previous = buf[0];
  while (lineStart < n) {
    int32_t width = 0;
    if (!wrap) {
      while (pos < n && !bw::IsBreak(buf[pos])) previous = buf[++pos];
    } else {
      while (pos < n && width < limit && buf[pos] == bw::kSpace) {
        width += font->GetCharAdvance(bw::kSpace);
        ++pos;
      }
      while (pos < n && width < limit && !bw::IsBreak(buf[pos])) {
        width += font->GetCharAdvance(buf[pos]);
        previous = buf[pos + 1];
        ++pos;
      }
    }
    // The second character of a CR-LF or LF-CR pair ends no line of its own.
    const bool pairTail = (previous == bw::kLF && buf[pos] == bw::kTextBreakLinesCR) ||
                          (previous == bw::kTextBreakLinesCR && buf[pos] == bw::kLF);
    int32_t lineEnd = -1;
    if (pairTail) {
      // no line
    } else if (!wrap) {
      previous = buf[pos];
      buf[pos] = 0;
      list->Append(buf + lineStart);
      lineEnd = pos;
    } else {
      if (width > limit) --pos;  // the character that crossed the limit starts the next line
      if (bw::IsBreak(buf[pos])) {
        buf[pos] = 0;
        list->Append(buf + lineStart);
        lineEnd = pos;
      } else if (pos == lineStart) {
        bw::Base_ConsoleMain()->Output("string \"%s\" with width %d - unable to fit\ncallstack - %s\n",
                                   text, widthLimit, "");
        return;
      } else {
        int32_t breakAt = pos;
        if (pos != n && !Text_IsWhitespace(buf[pos]) && pos > lineStart) {
          int32_t k = pos - 1;
          while (k > lineStart && buf[k] != bw::kSpace) --k;
          if (k == lineStart) {
            // The word is longer than the line: it stays whole and overflows.
            while (!Text_IsWhitespace(buf[breakAt])) ++breakAt;
          } else {
            breakAt = k;
          }
        }
        if (breakAt > lineStart) {
          int32_t trailing = breakAt;
          while (trailing > lineStart && Text_IsWhitespace(buf[trailing - 1])) --trailing;
          if (trailing < breakAt) buf[trailing] = 0;
          buf[breakAt] = 0;
          list->Append(buf + lineStart);
          lineEnd = breakAt;
        }
      }
    }
    if (lineEnd >= 0) {
      lineStart = pos = lineEnd + 1;
    } else {
      ++lineStart;
      ++pos;
    }
  }
}
