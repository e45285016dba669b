#pragma once
// The IDE's writes into one element of a data structure, addressed as the read windows present
// them (debugger_ds_writer.h). Each answers whether it stored the value; a bad index, an empty
// slot or a position outside the structure changes nothing.

#include <cstdint>

struct RValue;

namespace bw {

bool Debug_SetListItem(int32_t index, int32_t position, const RValue* value);
// position: the entry number in the map's iteration order; the entry keeps its key.
bool Debug_SetMapValue(int32_t index, int32_t position, const RValue* value);
// position: distance from the top (0 = top).
bool Debug_SetStackItem(int32_t index, int32_t position, const RValue* value);
// position: distance from the head (0 = oldest).
bool Debug_SetQueueItem(int32_t index, int32_t position, const RValue* value);
// Replaces the value of entry `position`, not its priority.
bool Debug_SetPriorityValue(int32_t index, int32_t position, const RValue* value);
bool Debug_SetGridCell(int32_t index, int32_t column, int32_t row, const RValue* value);

// The set-value request's kinds: 0 list, 1 map, 2 stack, 3 queue, 4 priority, 5 grid (position
// is the column, row the row); any other kind stores nothing.
bool Debug_SetDsElement(uint32_t kind, int32_t index, int32_t position, int32_t row, const RValue* value);

}  // namespace bw
