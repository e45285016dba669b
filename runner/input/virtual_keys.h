#pragma once
// Virtual keys: on-screen rectangles that act as keyboard keys (or mouse buttons) for touch and
// mouse contacts. A fixed table of 128 records; only the first 32 take part in the hit test.

#include <cstdint>

class IBuffer;

namespace bw {

struct VirtualKey {
  uint16_t flags;  // bit 0 in use, bit 1 shown
  uint16_t index;
  int32_t x, y, right, bottom, width, height;
  int32_t reserved[2];
  int32_t key;     // 1..255; 0 for the mouse-button form
  int32_t button;  // 1..5 in the mouse-button form
};

constexpr int32_t kVirtualKeyTableSize = 128;

void Input_VirtualKeyCreateTable();
void Input_VirtualKeyFreeTable();
VirtualKey* Input_VirtualKeyTable();  // null before the table is made
int32_t Input_VirtualKeyCount();
VirtualKey* VirtualKey_FindFree();
void VirtualKey_Delete(int32_t index);
void VirtualKey_DeleteAll();
// The per-step hit test over the previous pass's pointer records.
void VirtualKey_Update();
// Draws the shown keys as opaque white rectangles over the frame, in window pixels.
void VirtualKey_Draw();
void VirtualKey_SaveState(IBuffer* buffer);
bool VirtualKey_LoadState(IBuffer* buffer);

}  // namespace bw
