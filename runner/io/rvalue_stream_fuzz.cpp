// Fuzz target: any bytes read back as values in the stream form (as a damaged save would be)
// without faults, and every text parses as a number or a bool without reading past its end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "runner/io/buffer.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/io/rvalue_stream.h"
#include "runner/value/strings/string_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double real;
  int64_t i64;
  int32_t i32;
  bool b;
  for (bool strict : {true, false}) {
    bw::Value_SetStrictNumberParsing(strict);
    bw::String_ToReal(text.c_str(), &real);
    bw::String_ToInt64(text.c_str(), &i64);
    bw::String_ToInt32(text.c_str(), &i32);
    bw::String_ToBool(text.c_str(), &b);
  }

  if (size == 0 || size > 1 << 20) return 0;
  Buffer_Standard buffer(static_cast<int32_t>(size), buffer_fixed, 1);
  std::memcpy(buffer.m_pData, data, size);
  buffer.m_UsedSize = static_cast<int32_t>(size);
  RValue v;
  v.flags = 0;
  for (int i = 0; i < 8 && buffer.m_Position < buffer.m_UsedSize; ++i) {
    bw::RValue_InitUnset(&v);
    bw::RValue_ReadFromBuffer(&v, &buffer);
    // Arrays are the collector's; only strings hold a count to give back.
    if ((v.kind & KIND_MASK) == KIND_STRING) bw::RValue_Release(&v);
  }
  // Nothing holds the arrays read: the collector frees them every 256 inputs, or they pile up
  // until the fuzzer's memory limit.
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}
