#pragma once
// A laid-out block of text in a frame, as text elements draw it: the font, colour and alpha set
// for the block and put back after it; a wrapped block that overflows its frame by more than
// 2 pixels is clipped to the frame through the stencil buffer (clips nest).

#include <cstdint>

namespace bw {
// frameWidth and frameHeight in whole pixels; the alignment word as Text_LayoutElement reads it;
// extra is the layout's paragraph spacing; key and fromSequence come from sequence text tracks
// (key unused here, fromSequence draws on the baseline).
void Text_DrawBlock(const char* text, int32_t font, uint32_t colour, float alpha,
                        int32_t frameWidth, int32_t frameHeight, uint32_t alignment, bool wrap,
                        float characterSpacing, float lineSpacing, float extra, const void* key,
                        bool fromSequence);

// The clip nesting level (0: no clip), for tests.
int32_t Draw_TextClipDepth();
}  // namespace bw
