// Fuzz target: an extension chunk of any bytes reads without faults, in bounded time and memory;
// its package, function and option queries answer. The input is either the chunk's body, read
// as both the body and the whole game data file, or (starting with "FORM") a whole game data
// file whose first EXTN chunk is read against it, so that the chunks of real files can seed it.
// Nothing is bound, so no library named by the input is ever loaded.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runner/extensions/extension_packages.h"
#include "runner/value/heap/rvalue_copy.h"

namespace {

// The body offset and length of the first EXTN chunk of a whole file; false when it has none.
bool FindExtensionChunk(const uint8_t* image, size_t size, size_t* body, uint32_t* length) {
  size_t at = 8;
  while (at + 8 <= size) {
    uint32_t n;
    std::memcpy(&n, image + at + 4, 4);
    if (n > size - at - 8) return false;
    if (std::memcmp(image + at, "EXTN", 4) == 0) {
      *body = at + 8;
      *length = n;
      return true;
    }
    at += 8 + size_t{n};
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  size_t body = 0;
  uint32_t length = static_cast<uint32_t>(size);
  if (size >= 8 && std::memcmp(data, "FORM", 4) == 0 && !FindExtensionChunk(data, size, &body, &length)) return 0;
  bw::Extensions_ExtensionReadChunk(data + body, length, data, static_cast<uint32_t>(size));
  bw::Extension_FindFunctionId("f");
  bw::Extension_FindByName("");
  const auto& packages = bw::Extensions_ExtensionPackages();
  for (size_t i = 0; i < packages.size(); ++i) {
    if (!packages[i]) continue;
    for (const auto& option : packages[i]->options) {
      RValue v;
      v.flags = 0;
      bw::Extensions_ExtensionOptionDecode(*option, &v);
      bw::RValue_ReleaseIfRef(&v);
    }
  }
  bw::Extensions_ExtensionClear();
  return 0;
}
