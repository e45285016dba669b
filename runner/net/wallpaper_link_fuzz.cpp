// Fuzz target: any bytes from the wallpaper host, framed or not, are taken apart and handled
// without faults; malformed messages end in runtime errors, never in reads past the bytes.
#include <cstddef>
#include <cstdint>

#include "runner/json/json_convert.h"
#include "runner/net/wallpaper_link.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    if (VariableNameMap == nullptr) bw::Variable_InitNameTables(0, 0);
    return true;
  }();
  (void)ready;
  if (size > 1 << 20) return 0;
  static NetworkManager link(0);
  // A stored configuration, so updates and resets have something to change.
  static bool configured = false;
  if (!configured) {
    configured = true;
    RValue definition;
    definition.flags = 0;
    bw::Value_InitUndefined(&definition);
    bw::JSON_ParseText(&definition, R"([{"name": "speed", "value": 3}])");
    RValue result;
    result.flags = 0;
    bw::Value_InitUndefined(&result);
    try {
      wallpaper_set_config(result, nullptr, nullptr, 1, &definition);
    } catch (const VxBWSException&) {
    }
  }
  try {
    link.HandleBytes(reinterpret_cast<const char*>(data), size);
  } catch (const VxBWSException&) {
    // A malformed message is a runtime error; the link goes on.
  }
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}
