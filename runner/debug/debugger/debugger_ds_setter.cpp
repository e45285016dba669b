#include "runner/debug/debugger/debugger_ds_setter.h"

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/ds/ds_tables.h"

namespace bw {

bool Debug_SetListItem(int32_t index, int32_t position, const RValue* value) {
  CDS_List* list = Ds_ListTable().Get(index);
  if (list == nullptr || position < 0 || position >= list->Size()) return false;
  list->Replace(position, value);
  return true;
}

bool Debug_SetMapValue(int32_t index, int32_t position, const RValue* value) {
  DsLock hold;
  CDS_Dictionary* map = Ds_MapTable().Get(index);
  if (map == nullptr || position < 0 || position >= map->Size()) return false;
  DsMapEntry* target = nullptr;
  int32_t at = 0;
  map->ForEach([&](DsMapEntry& e) {
    if (at++ == position) target = &e;
  });
  if (target == nullptr) return false;
  map->StoreValue(target, value);
  return true;
}

bool Debug_SetStackItem(int32_t index, int32_t position, const RValue* value) {
  CDS_Stack* stack = Ds_StackTable().Get(index);
  if (stack == nullptr || position < 0 || position >= stack->Size()) return false;
  return stack->StoreAt(stack->Size() - 1 - position, value);
}

bool Debug_SetQueueItem(int32_t index, int32_t position, const RValue* value) {
  CDS_Queue* queue = Ds_QueueTable().Get(index);
  return queue != nullptr && queue->StoreAt(position, value);
}

bool Debug_SetPriorityValue(int32_t index, int32_t position, const RValue* value) {
  CDS_Priority* priority = Ds_PriorityTable().Get(index);
  return priority != nullptr && priority->StoreValueAt(position, value);
}

bool Debug_SetGridCell(int32_t index, int32_t column, int32_t row, const RValue* value) {
  CDS_Array2D* grid = Ds_GridTable().Get(index);
  if (grid == nullptr || !grid->Contains(column, row)) return false;
  grid->StoreAt(column, row, value);
  return true;
}

bool Debug_SetDsElement(uint32_t kind, int32_t index, int32_t position, int32_t row, const RValue* value) {
  switch (kind) {
    case 0: return Debug_SetListItem(index, position, value);
    case 1: return Debug_SetMapValue(index, position, value);
    case 2: return Debug_SetStackItem(index, position, value);
    case 3: return Debug_SetQueueItem(index, position, value);
    case 4: return Debug_SetPriorityValue(index, position, value);
    case 5: return Debug_SetGridCell(index, position, row, value);
    default: return false;
  }
}

}  // namespace bw
