#pragma once
// The contents of the six data-structure kinds as the IDE reads them: a window of at most 50
// elements per reply (a u32 total, a u32 count, then the elements), the grid by columns, and the
// slot counts of the six tables. An index that names no container writes the not-found marker
// 0xFFFFFFFF in place of the block.

#include <cstdint>

namespace bw {

class DebugReply;

constexpr uint32_t kDebugNotFound = 0xFFFFFFFFu;

// The window header over `total` elements from *start; a negative start asks for the whole
// structure when it has at most 50 elements (start becomes 0). Returns the count, negative when
// the start lies past the end.
int32_t Debug_WriteWindow(DebugReply& reply, int32_t total, int32_t* start);
void Debug_WriteList(DebugReply& reply, int32_t index, int32_t start);
void Debug_WriteMap(DebugReply& reply, int32_t index, int32_t start);
void Debug_WritePriority(DebugReply& reply, int32_t index, int32_t start);
void Debug_WriteQueue(DebugReply& reply, int32_t index, int32_t start);
void Debug_WriteStack(DebugReply& reply, int32_t index, int32_t start);
// One column, or (column < 0) the whole grid when it has at most 400 cells.
void Debug_WriteGrid(DebugReply& reply, int32_t index, int32_t column);
// Slot counts of the list, stack, map, queue, priority and grid tables.
void Debug_WriteDsCounts(DebugReply& reply);

}  // namespace bw
