#pragma once
// Stand-in until runner/input builds the virtual keys: the table tests fill, and the block of a
// saved game state that holds it.

#include <cstdint>
#include <vector>

class IBuffer;

namespace bw {
struct VirtualKey {
  int32_t key = 0, x = 0, y = 0, w = 0, h = 0;
};
std::vector<VirtualKey>& VirtualKeys();
void VirtualKeys_SaveState(IBuffer* buffer);
bool VirtualKeys_LoadState(IBuffer* buffer);
}  // namespace bw
