// Filters around a layer's drawing.
#include "runner/draw/filter_host.h"

void FilterHost::LayerBegin(int32_t) {}
void FilterHost::LayerEnd(int32_t) {}
