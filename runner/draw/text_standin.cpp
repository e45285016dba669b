// Stand-in until runner/draw builds text drawing (see text_standin.h).
#include "runner/draw/text_standin.h"

void Text_Draw(float, float, const char*, int32_t, int32_t) {}

int32_t Text_MeasureWidth(const char*, int32_t, int32_t) { return 0; }
