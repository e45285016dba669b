// Fuzzes the first look at a game data file with arbitrary bytes: it answers without reading
// outside them, and it passes exactly the files whose FORM header gives their size and which
// hold chunks.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/main/data_file_form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // A block of exactly the input's size, so that any read past it is caught.
  auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(copy, data, size);
  const std::string fault = bw::Main_DataFileFault(copy, static_cast<uint32_t>(size));
  uint32_t form = 0;
  if (size >= 8) std::memcpy(&form, copy + 4, 4);
  const bool whole = size >= 8 && std::memcmp(copy, "FORM", 4) == 0 && uint64_t{form} + 8 == size && form != 0;
  if (fault.empty() != whole) std::abort();
  std::free(copy);
  return 0;
}
