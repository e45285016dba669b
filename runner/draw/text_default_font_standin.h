#pragma once
// Stand-in until the font assets build the built-in default font from its compiled-in record:
// a font with the built-in font's line height and no glyphs, so text drawn with it measures 0
// and draws nothing.

class CFontBw;

namespace bw {
CFontBw* Font_MakeBuiltinDefault();
}  // namespace bw
