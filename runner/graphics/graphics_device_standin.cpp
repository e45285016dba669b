// Stand-in until runner/graphics builds the graphics device (see graphics_device_standin.h).
#include "runner/graphics/graphics_device_standin.h"

void VertexBuilder_SetReleaseMode(bool) {}
void VertexFormats_Free() {}
void ReadBack_Free() {}
void RenderStates_Free() {}
