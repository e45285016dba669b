// Fuzz target: a saved game's cameras block of any bytes loads without faults (AddressSanitizer
// catches reads past the block), and a block that loads saves and loads again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/graphics/camera_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::CameraRegistry_Init();
  std::vector<uint8_t> bytes(data, data + size);
  IBuffer in(bytes.data(), static_cast<int32_t>(bytes.size()), buffer_fixed, 1, false);
  if (!bw::CameraRegistry::LoadState(&in)) return 0;
  IBuffer first;
  bw::CameraRegistry::SaveState(&first);
  first.Seek(buffer_seek_start, 0);
  if (!bw::CameraRegistry::LoadState(&first)) __builtin_trap();
  IBuffer second;
  bw::CameraRegistry::SaveState(&second);
  if (first.m_UsedSize != second.m_UsedSize ||
      std::memcmp(first.m_pData, second.m_pData, static_cast<size_t>(first.m_UsedSize)) != 0)
    __builtin_trap();
  return 0;
}
