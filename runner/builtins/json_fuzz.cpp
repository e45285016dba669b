// Fuzz target: any text goes through the JSON parser into script values and back out to text,
// and the printed text parses again; the same text is decoded into a ds_map tree, which is
// encoded and destroyed (in the data-structure tables, reached through the runtime hooks). Parsed structs and arrays belong to the collector, which
// runs every 256 inputs; run with -detect_leaks=0 since what it has not collected yet at exit
// is still held.
#include <json-c/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runner/ds/ds_services.h"
#include "runner/json/json_convert.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  const int32_t map = bw::DsMap_DecodeJSON(text.c_str(), -1);
  if (map >= 0) {
    char* encoded = nullptr;
    bw::DsMap_EncodeJSON(map, &encoded);
    // A map tree always prints as an object that decodes again.
    if (encoded == nullptr) std::abort();
    const int32_t again = bw::DsMap_DecodeJSON(encoded, -1);
    if (again < 0) std::abort();
    bw::DsMap_Destroy(again);
    std::free(encoded);
    bw::DsMap_Destroy(map);
  }
  RValue value;
  if (!bw::JSON_ParseText(&value, text.c_str())) return 0;
  json_object* object = bw::RValue_ToJSON("", &value);
  std::string printed = bw::Json_JSONPrint(object, (size & 1) != 0);
  json_object_put(object);
  bw::RValue_ReleaseIfRef(&value);
  RValue again;
  // What the converter prints must always parse again.
  if (!bw::JSON_ParseText(&again, printed.c_str())) std::abort();
  bw::RValue_ReleaseIfRef(&again);
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}
