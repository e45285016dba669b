// Fuzzes the debugger link's packet reading: any bytes as a command packet for the commands that
// need no running game, for the data reads (instances, structs, the state report, arrays,
// container windows, buffer pages, images) and for the set-value write over a few containers and
// a buffer, and as a compiled expression in both of its forms. Nothing may read or write past
// what it was given.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/ds/ds_tables.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/debug/debugger/debugger_packet.h"
#include "runner/debug/debugger/debugger_read.h"
#include "runner/io/buffer_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

// One container of each kind holding three numbers, and a buffer of 3000 bytes; the link's log
// lines are dropped.
void MakeWorld() {
  Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  RValue v;
  v.flags = 0;
  auto number = [&v](double d) {
    v.kind = KIND_REAL;
    v.real = d;
    return &v;
  };
  // The index first: the table may grow (and move its slots) while it hands one out.
  int32_t i = Ds_ListTable().AllocIndex();
  Ds_ListTable().slots[i] = new CDS_List;
  i = Ds_StackTable().AllocIndex();
  Ds_StackTable().slots[i] = new CDS_Stack;
  i = Ds_QueueTable().AllocIndex();
  Ds_QueueTable().slots[i] = new CDS_Queue;
  i = Ds_MapTable().AllocIndex();
  Ds_MapTable().slots[i] = new CDS_Dictionary;
  i = Ds_PriorityTable().AllocIndex();
  Ds_PriorityTable().slots[i] = new CDS_Priority;
  i = Ds_GridTable().AllocIndex();
  Ds_GridTable().slots[i] = new CDS_Array2D(3, 3);
  for (int n = 0; n < 3; ++n) {
    Ds_ListTable().slots[0]->Add(number(n));
    Ds_StackTable().slots[0]->Push(number(n));
    Ds_QueueTable().slots[0]->Enqueue(number(n));
    RValue key;
    key.flags = 0;
    key.kind = KIND_REAL;
    key.real = n;
    Ds_MapTable().slots[0]->Add(&key, number(n));
    RValue priority = key;
    Ds_PriorityTable().slots[0]->Add(number(n), &priority);
  }
  Buffer_Create(3000, 1, 1);
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bw;
  static bool made = (bw::MakeWorld(), true);
  (void)made;
  // An exact-size copy, so that any read past the end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  // (Batches are left out: a watch inside one would run arbitrary bytecode, loops included.)
  if (size >= 16) {
    static const uint32_t kCommands[] = {0, 1, 2, 5, 6, 7, 8, 9, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22};
    const uint32_t command = kCommands[bytes[12] % (sizeof kCommands / sizeof kCommands[0])];
    std::memcpy(bytes.data() + 12, &command, 4);
    Debug_Link().paused = (bytes[13] & 1) != 0;
    Debug_ProcessPacket(nullptr, bytes.data(), int32_t(bytes.size()));
    Debug_Link().stepKind = -1;
    Debug_Link().paused = false;
  }
  for (ExpressionForm form : {ExpressionForm::kWatch, ExpressionForm::kCondition}) {
    DebugPacketReader in(data, size);
    CompiledExpression expression;
    Debug_ReadCompiledExpression(in, form, &expression);
  }
  return 0;
}
