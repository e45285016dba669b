// Fuzz target: any text goes to the plain JSON reader and through json-c's tree. Whatever the
// plain reader takes the tree must take too and make the same values (kinds, number bits, bytes,
// members), with markers decoded and kept alike; what it refuses it leaves undefined.
// Parsed structs and arrays belong to the collector, which runs every 256 inputs; run with
// -detect_leaks=0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/json/json_convert.h"
#include "runner/json/json_value_read.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Up to the first NUL, as a script string reaches json_parse.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* start = text.c_str();
  RValue plain;
  const bool taken = bw::Json_ValueReadPlain(start, std::strlen(start), true, &plain);
  if (!taken) {
    if (plain.Kind() != KIND_UNDEFINED) std::abort();
  } else {
    RValue tree;
    if (!bw::Json_JSONParseTextThroughTree(&tree, start)) std::abort();
    if (bw::Json_ValueReadDescribe(plain) != bw::Json_ValueReadDescribe(tree)) std::abort();
    bw::RValue_ReleaseIfRef(&tree);
  }
  bw::RValue_ReleaseIfRef(&plain);
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}
