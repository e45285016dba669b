/*
 * Keeps the low byte of each 16-bit unit in a malloc'd copy: 0x0142 becomes 0x42, the letter B.
 */
#include "runner/io/text_narrow.h"

#include <cstdlib>

char* bw::Text_NarrowCopy(const char16_t* wide) {
  if (wide == nullptr) return nullptr;
  size_t n = 0;
  while (wide[n] != 0) ++n;
  char* text = static_cast<char*>(std::malloc(n + 1));
  if (text == nullptr) return nullptr;
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(wide[i] & 0xff);
  text[n] = 0;
  return text;
}
