#include "runner/debug/debugger/debugger_ds_writer.h"

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/ds/ds_tables.h"
#include "runner/debug/debugger/debugger_packet.h"
#include "runner/debug/debugger/debugger_value_writer.h"

namespace bw {
namespace {

constexpr int32_t kWindowLimit = 50;
constexpr int64_t kWholeGridCells = 400;

}  // namespace

int32_t Debug_WriteWindow(DebugReply& reply, int32_t total, int32_t* start) {
  int32_t count;
  if (*start < 0) {
    *start = 0;
    count = total <= kWindowLimit ? total : 0;
  } else {
    const int64_t rest = int64_t(total) - *start;
    count = rest <= kWindowLimit ? int32_t(rest) : kWindowLimit;
  }
  reply.U32(uint32_t(total));
  reply.U32(uint32_t(count));
  return count;
}

void Debug_WriteList(DebugReply& reply, int32_t index, int32_t start) {
  const CDS_List* list = Ds_ListTable().Get(index);
  if (list == nullptr) {
    reply.U32(kDebugNotFound);
    return;
  }
  const int32_t count = Debug_WriteWindow(reply, list->Size(), &start);
  for (int32_t i = 0; i < count; ++i) Debug_WriteValue(reply, list->GetItem(start + i));
}

void Debug_WriteMap(DebugReply& reply, int32_t index, int32_t start) {
  DsLock hold;
  const CDS_Dictionary* map = Ds_MapTable().Get(index);
  if (map == nullptr) {
    reply.U32(kDebugNotFound);
    return;
  }
  const int32_t count = Debug_WriteWindow(reply, map->Size(), &start);
  int32_t position = 0;
  int32_t written = 0;
  map->ForEach([&](const DsMapEntry& e) {
    if (written >= count) return;
    if (position++ < start) return;
    Debug_WriteValue(reply, &e.key);
    Debug_WriteValue(reply, &e.value);
    ++written;
  });
}

void Debug_WritePriority(DebugReply& reply, int32_t index, int32_t start) {
  const CDS_Priority* priority = Ds_PriorityTable().Get(index);
  if (priority == nullptr) {
    reply.U32(kDebugNotFound);
    return;
  }
  const int32_t count = Debug_WriteWindow(reply, priority->Size(), &start);
  for (int32_t i = 0; i < count; ++i) {
    Debug_WriteValue(reply, priority->ValueAt(start + i));
    reply.F64(priority->PriorityAt(start + i)->real);
  }
}

void Debug_WriteQueue(DebugReply& reply, int32_t index, int32_t start) {
  const CDS_Queue* queue = Ds_QueueTable().Get(index);
  if (queue == nullptr) {
    reply.U32(kDebugNotFound);
    return;
  }
  const int32_t count = Debug_WriteWindow(reply, queue->Size(), &start);
  for (int32_t i = 0; i < count; ++i) Debug_WriteValue(reply, queue->Slot(queue->HeadIndex() + start + i));
}

void Debug_WriteStack(DebugReply& reply, int32_t index, int32_t start) {
  const CDS_Stack* stack = Ds_StackTable().Get(index);
  if (stack == nullptr) {
    reply.U32(kDebugNotFound);
    return;
  }
  const int32_t count = Debug_WriteWindow(reply, stack->Size(), &start);
  for (int32_t i = 0; i < count; ++i) Debug_WriteValue(reply, stack->Item(stack->Size() - 1 - start - i));
}

void Debug_WriteGrid(DebugReply& reply, int32_t index, int32_t column) {
  const CDS_Array2D* grid = Ds_GridTable().Get(index);
  if (grid == nullptr) {
    reply.U32(kDebugNotFound);
    return;
  }
  const int32_t width = grid->Width();
  const int32_t height = grid->Height();
  // A column outside the grid (or a grid without cells) sends none rather than cells that are
  // not there.
  const bool hasCells = height == 0 || grid->Contains(0, 0);
  int32_t first = 0;
  int32_t columns = 0;
  if (column >= 0) {
    if (column < width && hasCells) {
      first = column;
      columns = 1;
    }
  } else if (int64_t(width) * height <= kWholeGridCells && hasCells) {
    columns = width;
  }
  reply.U32(uint32_t(width));
  reply.U32(uint32_t(height));
  reply.U32(uint32_t(columns));
  for (int32_t x = first; x < first + columns; ++x)
    for (int32_t y = 0; y < height; ++y) Debug_WriteValue(reply, grid->Cell(x, y));
}

void Debug_WriteDsCounts(DebugReply& reply) {
  reply.U32(uint32_t(Ds_ListTable().count));
  reply.U32(uint32_t(Ds_StackTable().count));
  reply.U32(uint32_t(Ds_MapTable().count));
  reply.U32(uint32_t(Ds_QueueTable().count));
  reply.U32(uint32_t(Ds_PriorityTable().count));
  reply.U32(uint32_t(Ds_GridTable().count));
}

}  // namespace bw
