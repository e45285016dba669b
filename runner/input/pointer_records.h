#pragma once
// The touch and pen pointers over the game window: 128 records that the window's event handling
// writes, and a copy of them from the previous pass, which the input state and the virtual keys
// read.

#include <cstdint>

namespace bw {

// One pointer (touch or pen) record; 128 of them, and a copy from the previous pass.
struct PointerRecord {
  uint32_t state;  // 0 free, 0x80000003 pressed this pass, 0x80000002 moved
  int32_t x, y;    // client pixels
  int32_t reserved;
  int32_t id;      // -1 free
};
static_assert(sizeof(PointerRecord) == 20, "pointer records are 20 bytes");
constexpr int kPointerRecordCount = 128;
PointerRecord* Input_WindowPointerRecords();
PointerRecord* Input_WindowPreviousPointerRecords();

// The two tables themselves, for the event handling that fills them (every record free at start).
extern PointerRecord g_pointerRecords[kPointerRecordCount];
extern PointerRecord g_previousPointerRecords[kPointerRecordCount];

}  // namespace bw
