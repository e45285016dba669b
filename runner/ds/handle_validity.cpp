/*
 * Decides from the type code how an index is checked, going from exact codes to whole families.
 * The six container codes are looked up in their tables first, then the top byte selects assets or
 * rejects the remaining container codes, and what is left is judged by its index alone.
 */
#include "runner/ds/handle_validity.h"

#include "runner/ds/ds_builtin_args.h"
#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/ds/ds_tables.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/memory/handle_type.h"

bool bw::Ds_HandleIsValid(uint32_t typeCode, int32_t index) {
  switch (typeCode) {
    case DS_TYPE_MAP: {
      bw::DsLock hold;
      return Ds_MapTable().Get(index) != nullptr;
    }
    case DS_TYPE_LIST: return Ds_ListTable().Get(index) != nullptr;
    case DS_TYPE_GRID: return Ds_GridTable().Get(index) != nullptr;
    case DS_TYPE_QUEUE: return Ds_QueueTable().Get(index) != nullptr;
    case DS_TYPE_STACK: return Ds_StackTable().Get(index) != nullptr;
    case DS_TYPE_PRIORITY: return Ds_PriorityTable().Get(index) != nullptr;
    default: break;
  }
  // The top byte is the family. For assets the low 24 bits go to the hook as the type, so
  // 0x01000005 asks for type 5; without a hook no asset is valid.
  switch (typeCode >> 24) {
    case 0x01: {
      const bw::RuntimeHooks& hooks = Value_RuntimeHooks();
      return hooks.assetGetName != nullptr &&
             hooks.assetGetName(index, static_cast<int32_t>(typeCode & 0xFFFFFF)) != nullptr;
    }
    case 0x02: return false;
    default: break;
  }
  switch (typeCode) {
    // Tests the range of ids only, so the id of an instance that is gone still passes.
    case bw::kHandleInstance: return index >= 0 && index <= Instance_LastId;
    case bw::kHandleParticleEmitter:
    case bw::kHandleLayer:
    case bw::kHandleFlexPanel: return true;
    default: break;
  }
  // The other run-time handles are rows of their tables; codes nobody knows are taken as valid.
  const uint32_t family = typeCode >> 24;
  return (family != 0x04 && family != 0x08) || index >= 0;
}
