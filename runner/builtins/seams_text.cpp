// Stand-ins for the drawing subsystem's text routines (see seams_text.h). Fonts are opened but
// no glyphs are drawn yet, so text draws nothing and measures 0 pixels.
#include "runner/builtins/seams_text.h"

void Text_Draw(float, float, const char*, int32_t, int32_t) {}

int32_t Text_MeasureWidth(const char*, int32_t, int32_t) { return 0; }
