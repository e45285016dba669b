#pragma once
// Uncompressed sounds stored as RIFF/WAVE images in memory, turned into AL buffers that refer to
// the image's bytes (which must stay valid while the buffer can play). Images are outside input:
// any damage fails with buffer id 0.
#include <cstddef>
#include <cstdint>

struct WavImageInfo {
  const uint8_t* data = nullptr;
  uint32_t bytes = 0;
  int channels = 0;
  int bits = 0;
  uint32_t rate = 0;
};

namespace bw {
// Finds the format and the data chunk; false for a damaged image or one that is not PCM.
bool WavImage_Parse(const void* image, size_t size, WavImageInfo* out);
int32_t WavImage_ToBuffer(const void* image, size_t size);
int32_t WavData_ToBuffer(const void* data, uint32_t bytes, int channels, int bits, uint32_t rate);
}  // namespace bw
