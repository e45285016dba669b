/*
 * Translates handle type names to codes and back by scanning one constant table from the top, and
 * holds the starting value of the instance id counter.
 */
#include "runner/value/memory/handle_type.h"

#include <cstring>

// The first instance to take the counter plus 1 gets 100001.
int32_t Instance_LastId = 100000;

// The rows must fill HANDLE_TYPE_COUNT: a spare one would be zeroed, and its null name would reach
// strcmp.
const bw::HandleTypeEntry HandleTypeTable[bw::HANDLE_TYPE_COUNT] = {
    {"instance", bw::kHandleInstance},
    {"ds_list", bw::kHandleDsList},
    {"ds_map", bw::kHandleDsMap},
    {"ds_grid", bw::kHandleDsGrid},
    {"ds_queue", bw::kHandleDsQueue},
    {"ds_stack", bw::kHandleDsStack},
    {"ds_priority", bw::kHandleDsPriority},
    {"object", bw::kHandleObject},
    {"sprite", bw::kHandleSprite},
    {"sound", bw::kHandleSound},
    {"room", bw::kHandleRoom},
    {"path", bw::kHandlePath},
    {"script", bw::kHandleScript},
    {"font", bw::kHandleFont},
    {"timeline", bw::kHandleTimeline},
    {"shader", bw::kHandleShader},
    {"sequence", bw::kHandleSequence},
    {"animcurve", bw::kHandleAnimCurve},
    {"particle_system_resource", bw::kHandleParticleSystemResource},
    {"dbgref", bw::kHandleDbgRef},
    {"particle_system_instance", bw::kHandleParticleSystemInstance},
    {"particle_emitter", bw::kHandleParticleEmitter},
    {"particle_type", bw::kHandleParticleType},
    {"buffer", bw::kHandleBuffer},
    {"vertex_buffer", bw::kHandleVertexBuffer},
    {"vertex_format", bw::kHandleVertexFormat},
    {"surface", bw::kHandleSurface},
    {"time_source", bw::kHandleTimeSource},
    {"layer", bw::kHandleLayer},
    {"flexpanel", bw::kHandleFlexPanel},
    {"tilemap", bw::kHandleTilemap},
    {"tileset", bw::kHandleTileset},
};

// The result is 64 bits wide so that -1 stays apart from every 32-bit code.
int64_t bw::HandleType_FromName(const char* name) {
  if (name == nullptr) return -1;
  for (const bw::HandleTypeEntry& e : HandleTypeTable) {
    if (std::strcmp(e.name, name) == 0) return e.code;
  }
  return -1;
}

const char* bw::HandleType_Name(uint32_t code) {
  for (const bw::HandleTypeEntry& e : HandleTypeTable) {
    // A bare group code matches only where a kind shares its value: 0x1000000 gives "object",
    // 0x2000000 gives "unknown".
    if (e.code == code) return e.name;
  }
  return "unknown";
}
