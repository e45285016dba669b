/*
 * Counts characters up to the zero; null text gives 0.
 */
#include "runner/graphics/wide_text.h"

int32_t bw::WideText_Length(const uint32_t* text) {
  int32_t n = 0;
  if (text != nullptr)
    while (text[n] != 0) ++n;
  return n;
}
