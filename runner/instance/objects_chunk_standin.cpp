// Stand-in until runner/instance builds the object types' loading (see objects_chunk_standin.h).
#include "runner/instance/objects_chunk_standin.h"

#include "runner/value/runtime_hooks.h"

namespace bw::objects_chunk_standin_detail {
int32_t g_objectSlotCount = 0;
}  // namespace bw::objects_chunk_standin_detail

bool Objects_LoadChunk(const uint8_t*, uint32_t, const uint8_t*) {
  bw::MainConsole_Printf("Chunk %s has no reader in this build yet\n", "OBJT");
  return true;
}

void Objects_Init() {}

namespace bw {
bool Prepare_Objects() { return true; }
int32_t ObjectTable_SlotCount() { return objects_chunk_standin_detail::g_objectSlotCount; }
void ObjectTable_SetSlotCount(int32_t count) {
  objects_chunk_standin_detail::g_objectSlotCount = count;
}
}  // namespace bw
