// Stand-in until runner/input builds the virtual keys (see virtual_keys_standin.h).
#include "runner/input/virtual_keys_standin.h"

#include "runner/io/buffer.h"

namespace bw::virtual_keys_standin_detail {
// The one list of keys, shared by the accessor, saving and loading.
std::vector<VirtualKey> g_virtualKeys;
}  // namespace bw::virtual_keys_standin_detail

namespace bw {

namespace vksd = virtual_keys_standin_detail;

// Callers get the live list and may change it. Loading replaces its contents, so pointers to
// single keys must not be kept across a load.
std::vector<VirtualKey>& VirtualKeys() { return vksd::g_virtualKeys; }

void VirtualKeys_SaveState(IBuffer* buffer) {
  // The count comes first, then five numbers per key: two keys make 11 numbers.
  bw::Buffer_WriteNumber(buffer, buffer_s32, static_cast<double>(vksd::g_virtualKeys.size()));
  for (const VirtualKey& k : vksd::g_virtualKeys)
    for (int32_t v : {k.key, k.x, k.y, k.w, k.h}) bw::Buffer_WriteNumber(buffer, buffer_s32, v);
}

bool VirtualKeys_LoadState(IBuffer* buffer) {
  double count = 0;
  if (!bw::Buffer_ReadNumber(buffer, buffer_s32, &count) || count < 0) return false;
  std::vector<VirtualKey> keys;
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    double f[5] = {};
    for (double& v : f)
      if (!bw::Buffer_ReadNumber(buffer, buffer_s32, &v)) return false;
    // The fields follow the order in which they were saved: key, x, y, w, h.
    keys.push_back({static_cast<int32_t>(f[0]), static_cast<int32_t>(f[1]),
                    static_cast<int32_t>(f[2]), static_cast<int32_t>(f[3]),
                    static_cast<int32_t>(f[4])});
  }
  // Reached only when every key was read, so a short buffer leaves the old list. A count of 0
  // empties it and succeeds.
  vksd::g_virtualKeys = std::move(keys);
  return true;
}

}  // namespace bw
