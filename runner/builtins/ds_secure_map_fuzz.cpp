// Fuzz target: any bytes are loaded as a secure map text; for inputs whose first byte is odd the
// rest follows this machine's header, so the payload's base64 and JSON are reached. A map that
// loads is saved again and must load again. Run with -detect_leaks=0 (the collector keeps what it
// has not collected yet).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runner/builtins/ds_secure_map.h"
#include "runner/ds/ds_services.h"
#include "runner/value/heap/gc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) != 0) {
    char* header = bw::DsMap_BuildSecureHeader();
    bytes = std::string(header, 80) + bytes;
    std::free(header);
  }
  const int32_t map = bw::Builtins_DsMapFromSecureText(bytes.data(), static_cast<int64_t>(bytes.size()));
  if (map >= 0) {
    int32_t length = 0;
    char* saved = bw::Builtins_DsMapSecureText(map, &length);
    const int32_t again = bw::Builtins_DsMapFromSecureText(saved, length);
    if (again < 0) std::abort();
    std::free(saved);
    bw::DsMap_Destroy(again);
    bw::DsMap_Destroy(map);
  }
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}
