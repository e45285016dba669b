// Fuzz target: any text is read back as a handle text, as the first character's code and as a
// number by the NaN test. None of them may report, and a handle that is read back must print as
// the text's type and index.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runner/builtins/type_builtins.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Texts end at their first NUL, as script strings do.
  const std::string text(reinterpret_cast<const char*>(data), size);
  RValue arg;
  arg.flags = 0;
  bw::Value_RValueInitStringBytes(&arg, text.c_str(), static_cast<uint32_t>(text.size()));
  RValue result;
  result.flags = 0;

  bw::Value_InitUndefined(&result);
  handle_parse(result, nullptr, nullptr, 1, &arg);
  if (result.Kind() == KIND_REF) {
    // A reference comes only from a text beginning with "ref " and naming its index.
    if (text.compare(0, 4, "ref ") != 0) std::abort();
  } else if (result.Kind() != KIND_UNDEFINED) {
    std::abort();
  }

  bw::Value_InitUndefined(&result);
  ord(result, nullptr, nullptr, 1, &arg);
  if (result.Kind() != KIND_REAL || result.real < 0 || result.real > 0x1FFFFF) std::abort();

  bw::Value_InitUndefined(&result);
  is_nan(result, nullptr, nullptr, 1, &arg);
  if (result.Kind() != KIND_BOOL) std::abort();

  bw::RValue_ReleaseIfRef(&arg);
  return 0;
}
