#pragma once
// Text_NarrowCopy: a 16-bit-unit text copied to 8 bits, one byte per unit (its low byte), then a
// NUL; used when the runner asks the user for a game file. DummyConsole: a console that takes
// every line and writes nothing.

#include <cstdint>

#include "runner/io/seams_io_buffers.h"

// A new text (std::free); null for a null text.
char* Text_NarrowCopy(const char16_t* wide);

class DummyConsole : public tagIConsole {
 public:
  ~DummyConsole() override = default;
  bool IsAvailable() override;
  void Output(const char* format, ...) override;
};
