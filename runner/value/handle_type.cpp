/*
 * Translates between handle type names and numeric codes by scanning one fixed table from the top,
 * so the first match wins in both directions.
 */
#include "runner/value/handle_type.h"

#include <cstring>

// Rows need no particular order. Asset rows equal HANDLE_ASSET_BASE plus the asset type, so
// tileset, type 13, is 0x100000D. Adding a row means raising HANDLE_TYPE_COUNT as well; raising it
// without a row would leave a null name for strcmp to read.
const bw::HandleTypeEntry HandleTypeTable[bw::HANDLE_TYPE_COUNT] = {
    {"instance", 0x4000001},
    {"ds_list", 0x2000001},
    {"ds_map", 0x2000002},
    {"ds_grid", 0x2000004},
    {"ds_queue", 0x2000008},
    {"ds_stack", 0x2000010},
    {"ds_priority", 0x2000020},
    {"object", 0x1000000},
    {"sprite", 0x1000001},
    {"sound", 0x1000002},
    {"room", 0x1000003},
    {"path", 0x1000004},
    {"script", 0x1000005},
    {"font", 0x1000006},
    {"timeline", 0x1000007},
    {"shader", 0x1000008},
    {"sequence", 0x1000009},
    {"animcurve", 0x100000A},
    {"particle_system_resource", 0x100000B},
    {"dbgref", 0x4000002},
    {"particle_system_instance", 0x4000004},
    {"particle_emitter", 0x4000008},
    {"particle_type", 0x4000010},
    {"buffer", 0x8000001},
    {"vertex_buffer", 0x8000002},
    {"vertex_format", 0x8000003},
    {"surface", 0x8000004},
    {"time_source", 0x8000005},
    {"layer", 0x8000006},
    {"flexpanel", 0x8000007},
    {"tilemap", 0x100000C},
    {"tileset", 0x100000D},
};

// The 64-bit result keeps -1 distinct from every 32-bit code.
int64_t HandleType_FromName(const char* name) {
  if (name == nullptr) return -1;
  for (const bw::HandleTypeEntry& e : HandleTypeTable) {
    if (std::strcmp(e.name, name) == 0) return e.code;
  }
  return -1;
}

const char* HandleType_Name(uint32_t code) {
  for (const bw::HandleTypeEntry& e : HandleTypeTable) {
    if (e.code == code) return e.name;
  }
  return "unknown";
}
