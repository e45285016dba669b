#pragma once
// A reading position inside the loaded game data file for the sequence and curve records, whose
// fields follow one another with nothing between them. Every read is checked against the file
// first; a field past its end ends the load with the file's damage report.

#include <cstdint>
#include <string>

#include "runner/base/game_data_view.h"

namespace bw {

struct RecordCursor {
  const ChunkView& c;
  uint64_t at;

  uint32_t U32() {
    const uint32_t v = c.U32(at);
    at += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    const float v = c.F32(at);
    at += 4;
    return v;
  }
  // The text a string offset names, null for offset 0.
  const char* Text() { return c.String(U32()); }
  // The same as owned text, empty for offset 0.
  std::string TextOrEmpty() {
    const char* text = Text();
    return text != nullptr ? text : "";
  }
  // A count of `size`-byte items that must all lie inside the file; 0 for a count of 0 or less.
  int32_t Count(uint32_t size, const char* what) {
    const int32_t n = I32();
    if (n <= 0) return 0;
    c.Need(at, uint64_t(n) * size, what);
    return n;
  }
  // Moves to the next multiple of 4 counted from the start of the image.
  void Align4() { at = (at + 3) & ~uint64_t{3}; }
};

}  // namespace bw
