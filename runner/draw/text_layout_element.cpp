/*
 * Turns a text string into positioned lines: the text is decoded into the list's buffer, cut into
 * paragraphs, optionally wrapped at the frame width, then shifted to suit the alignment. Line ends
 * are marked by writing zeros into that one buffer, which the splitting, space collapsing and
 * wrapping steps all edit in place. Vertical position builds up in a running offset while lines
 * are added. Alignment comes last, since it needs the finished total height and line widths.
 */
#include "runner/draw/text_layout_element.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runner/draw/fonts.h"
#include "runner/draw/string_list.h"
#include "runner/draw/text_state.h"

namespace bw {
namespace {

constexpr uint32_t kTextLayoutElementCR = 13, kLF = 10, kSpace = 32;

struct Paragraph {
  int32_t start, length;
};

// Cuts the buffer at every line break (a CR-LF or LF-CR pair is one break); text after the
// last break is a paragraph only when there is some.
std::vector<Paragraph> SplitParagraphs(uint32_t* buf, int32_t n) {
  // Two equal breaks in a row are two breaks, so they yield an empty paragraph of length 0. For
  // "a", CR, LF, "b" the result is {0, 1} and {3, 1}.
  std::vector<Paragraph> paragraphs;
  int32_t start = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (buf[i] != kTextLayoutElementCR && buf[i] != kLF) continue;
    const uint32_t other = buf[i] == kTextLayoutElementCR ? kLF : kTextLayoutElementCR;
    buf[i] = 0;
    paragraphs.push_back({start, i - start});
    if (i + 1 < n && buf[i + 1] == other) buf[++i] = 0;
    start = i + 1;
  }
  if (start < n) paragraphs.push_back({start, n - start});
  return paragraphs;
}

struct Layout {
  TStringList* list;
  const CFontBw* font;
  float lineStep;  // line height + line spacing
  float widest = 0.0f;
  // Offset for the next line, so after the last line it already includes one line step too many.
  float y = 0.0f;

  TextLine* AddLine(uint32_t* text, float width, int32_t words) {
    TextLine* line = list->Append(text);
    line->yOffset = y;
    line->width = width;
    line->wordCount = words;
    widest = std::max(widest, width);
    y += lineStep;
    return line;
  }
};

// Shortens the run of spaces at `at` to one space by moving the rest of the paragraph (its
// terminator included) left; returns the index after the run.
int32_t CollapseSpaces(uint32_t* buf, int32_t at, int32_t* end) {
  int32_t runEnd = at;
  while (runEnd < *end && buf[runEnd] == kSpace) ++runEnd;
  if (runEnd - at < 2) return runEnd;
  // The + 1 carries the terminator along. With "ab   cd", at = 2 and end = 7: three elements move
  // from index 5 to 3, end becomes 5 and 3 is returned.
  std::memmove(buf + at + 1, buf + runEnd, static_cast<size_t>(*end - runEnd + 1) * sizeof *buf);
  *end -= runEnd - at - 1;
  return at + 1;
}

// One paragraph wrapped at the frame width; returns its last line, or null when it made none.
TextLine* WrapParagraph(Layout& out, uint32_t* buf, Paragraph para, float frameWidth,
                        float characterSpacing) {
  const CFontBw* font = out.font;
  const float spaceGap =
      static_cast<float>(font->GetCharAdvance(kSpace)) * font->scaleX + characterSpacing;
  int32_t end = para.start + para.length;
  int32_t p = para.start;
  while (p < end && buf[p] == kSpace) ++p;
  // An empty or all-space paragraph adds no line; the caller makes room for it.
  if (p >= end) return nullptr;

  TextLine* lastLine = nullptr;
  int32_t lineStart = p, words = 0, lastWordEnd = p;
  float lineWidth = 0.0f;
  while (p < end) {
    int32_t wordEnd = p;
    while (wordEnd < end && buf[wordEnd] != kSpace) ++wordEnd;
    const float w = font->MeasureRun(buf + p, wordEnd - p, characterSpacing);
    const float gap = words == 0 ? 0.0f : spaceGap;
    int32_t after = wordEnd;
    // Greedy fit: with a frame of 100, a gap of 5 and words 40, 50 and 30 wide, the first two
    // reach 95. The third would need 130, so it starts the next line.
    if (lineWidth + gap + w <= frameWidth) {
      ++words;
      lineWidth += gap + w;
      lastWordEnd = wordEnd;
    } else if (words == 0) {
      // Alone the word overflows the frame; it is a line of its own all the same.
      lastLine = out.AddLine(buf + lineStart, w, 1);
      buf[wordEnd] = 0;
      after = wordEnd + 1;
      lineStart = after;
      lineWidth = 0.0f;
    } else {
      buf[lastWordEnd] = 0;
      lastLine = out.AddLine(buf + lineStart, lineWidth, words);
      lineStart = p;
      words = 1;
      lineWidth = w;
      lastWordEnd = wordEnd;
    }
    // When an overflowing word ends the paragraph, after is end + 1, past the terminator, and must
    // not be scanned for spaces.
    p = after <= end ? CollapseSpaces(buf, after, &end) : after;
  }
  if (words > 0) {
    int32_t length = 0;
    while (buf[lineStart + length] != 0) ++length;
    // Measured up to the terminator, so a trailing space left by the collapse counts here, though
    // lineWidth leaves it out.
    const float width = font->MeasureRun(buf + lineStart, length, characterSpacing);
    lastLine = out.AddLine(buf + lineStart, width, words);
  }
  return lastLine;
}

}  // namespace
}  // namespace bw

void bw::Text_LayoutElement(const char* text, TStringList* list, int32_t frameWidth,
                                int32_t frameHeight, uint32_t alignment, bool wrap,
                                float characterSpacing, float lineSpacing, float paragraphSpacing,
                                float* widest, float* totalHeight) {
  Text_SelectFont();
  list->Clear();
  const int32_t n = list->Decode(text);
  uint32_t* buf = list->buffer;
  const std::vector<bw::Paragraph> paragraphs = bw::SplitParagraphs(buf, n);
  const CFontBw* font = bw::Draw_TextFontInUse();
  bw::Layout out{list, font, static_cast<float>(font->lineHeight) + lineSpacing};

  if (!wrap) {
    for (size_t k = 0; k < paragraphs.size(); ++k) {
      uint32_t* lineText = buf + paragraphs[k].start;
      // The word count of 0 keeps unwrapped lines out of justification below.
      TextLine* line =
          out.AddLine(lineText, static_cast<float>(font->MeasureLine(lineText, characterSpacing)), 0);
      if (k + 1 == paragraphs.size()) {
        line->endsParagraph = true;
        out.y += paragraphSpacing;
      }
    }
  } else {
    for (const bw::Paragraph& para : paragraphs) {
      TextLine* last =
          bw::WrapParagraph(out, buf, para, static_cast<float>(frameWidth), characterSpacing);
      if (last == nullptr) {
        // A blank paragraph still takes up one line of height, though the list gets no entry for
        // it.
        out.y += out.lineStep + paragraphSpacing;
        continue;
      }
      last->endsParagraph = true;
      out.y += paragraphSpacing;
    }
  }
  // Removes the spacing added after the last line and paragraph. Two unwrapped lines of height 20
  // with line spacing 4 and paragraph spacing 10 give 58 - 4 - 10 = 44.
  const float total = out.y - lineSpacing - paragraphSpacing;

  const uint32_t vertical = (alignment >> 8) & 0xFF;
  if (wrap && (vertical == 1 || vertical == 2)) {
    // Text taller than the frame gives a negative move, so its lines shift upwards.
    const float move = vertical == 1 ? (static_cast<float>(frameHeight) - total) * 0.5f
                                     : static_cast<float>(frameHeight) - total;
    if (move != 0.0f) {
      for (TextLine* line = list->first; line != nullptr; line = line->next) line->yOffset += move;
    }
  }
  const uint32_t horizontal = alignment & 0xFF;
  if (horizontal != 0) {
    // Unwrapped text ignores the frame and aligns against its own widest line.
    const float reference = wrap ? static_cast<float>(frameWidth) : out.widest;
    for (TextLine* line = list->first; line != nullptr; line = line->next) {
      // Justifying shares this among the gaps: 20 left over on a three-word line adds 10 to each.
      // A paragraph's last line keeps its natural spacing.
      const float extra = reference - line->width;
      if (horizontal == 1) line->xOffset = extra * 0.5f;
      else if (horizontal == 2) line->xOffset = extra;
      else if (horizontal == 3 && !line->endsParagraph && line->wordCount > 1)
        line->extraSpaceWidth = extra / static_cast<float>(line->wordCount - 1);
    }
  }
  *widest = out.widest;
  *totalHeight = total;
}
