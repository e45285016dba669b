#include "runner/draw/string_list.h"

#include <cstddef>

#include "runner/base/utf8_text.h"

void TStringList::Clear() {
  while (first != nullptr) {
    TextLine* next = first->next;
    delete first;
    first = next;
  }
  last = nullptr;
  count = 0;
  delete[] buffer;
  buffer = nullptr;
  length = 0;
}

int32_t TStringList::Decode(const char* text) {
  delete[] buffer;
  const char* source = text != nullptr ? text : "";
  // A code point takes at least one byte, so the byte length bounds the buffer.
  int32_t room = 0;
  while (source[room] != 0) ++room;
  buffer = new uint32_t[static_cast<size_t>(room) + 1];
  int32_t n = 0;
  const char* cursor = source;
  while (*cursor != 0 && n < room) {
    // A malformed sequence that decodes to 0 is dropped: a 0 inside the buffer would end a line.
    const uint32_t c = bw::Utf8_GetChar(&cursor);
    if (c != 0) buffer[n++] = c;
  }
  buffer[n] = 0;
  length = n;
  return n;
}

TextLine* TStringList::Append(uint32_t* text) {
  auto* line = new TextLine;
  line->text = text;
  if (last != nullptr) last->next = line;
  else first = line;
  last = line;
  ++count;
  return line;
}
