#pragma once
// The last block each output mixer wrote, kept while something asks to see it (the overlay's
// audio window). The mixing thread records; any thread copies out under the same lock.

#include <cstdint>
#include <vector>

struct MixerCaptureBuffer {
  std::vector<uint8_t> samples;  // interleaved, as the device receives them
  int32_t sampleCount = 0;       // samples over all channels
  int32_t channels = 0;
  int32_t bytesPerSample = 0;    // 2: 16-bit integer, 4: float
};

namespace bw {
// Recording costs nothing while off; it is off until the first request.
void Audio_MixerCaptureEnable(bool on);
// Keeps a copy of a mixed block (mixing thread); nothing while capture is off.
void Audio_MixerCaptureRecord(int32_t mixer, const void* samples, int32_t frames, int32_t channels,
                              int32_t bytesPerSample);
// Copies every mixer's last block into *out (its size becomes the mixer count).
void Audio_MixerCaptureBuffers(std::vector<MixerCaptureBuffer>* out);
}  // namespace bw
