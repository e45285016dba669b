// Fuzz target: an extension chunk of any bytes, read as both the chunk body and the whole game
// data file, reads without faults; its package, function and option queries answer. Nothing is
// bound, so no library named by the input is ever loaded.
#include <cstddef>
#include <cstdint>

#include "runner/io/extension_packages.h"
#include "runner/value/rvalue_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  bw::Extension_ReadChunk(data, static_cast<uint32_t>(size), data, static_cast<uint32_t>(size));
  Extension_FindFunctionId("f");
  Extension_FindByName("");
  const auto& packages = bw::Extension_Packages();
  for (size_t i = 0; i < packages.size(); ++i) {
    if (!packages[i]) continue;
    for (const auto& option : packages[i]->options) {
      RValue v;
      v.flags = 0;
      bw::ExtensionOption_Decode(*option, &v);
      RValue_ReleaseIfRef(&v);
    }
  }
  bw::Extension_Clear();
  return 0;
}
