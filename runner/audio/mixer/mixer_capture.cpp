// The copy of each mixer's last block for the overlay (mixer_capture.h). Off by default: the mixing
// thread checks one relaxed flag and returns, so the copy costs nothing unless asked for.

#include "runner/audio/mixer/mixer_capture.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace bw {
namespace {
std::atomic<bool> g_on{false};
std::mutex g_mutex;
std::vector<MixerCaptureBuffer> g_buffers;
}  // namespace
}  // namespace bw

void bw::Audio_MixerCaptureEnable(bool on) { bw::g_on.store(on); }

void bw::Audio_MixerCaptureRecord(int32_t mixer, const void* samples, int32_t frames, int32_t channels,
                              int32_t bytesPerSample) {
  if (!bw::g_on.load(std::memory_order_relaxed) || mixer < 0 || samples == nullptr || frames <= 0 ||
      channels <= 0 || bytesPerSample <= 0) {
    return;
  }
  std::lock_guard<std::mutex> lock(bw::g_mutex);
  if (int32_t(bw::g_buffers.size()) <= mixer) bw::g_buffers.resize(size_t(mixer) + 1);
  MixerCaptureBuffer& b = bw::g_buffers[size_t(mixer)];
  b.sampleCount = frames * channels;
  b.channels = channels;
  b.bytesPerSample = bytesPerSample;
  const size_t bytes = size_t(b.sampleCount) * size_t(bytesPerSample);
  b.samples.resize(bytes);
  std::memcpy(b.samples.data(), samples, bytes);
}

void bw::Audio_MixerCaptureBuffers(std::vector<MixerCaptureBuffer>* out) {
  std::lock_guard<std::mutex> lock(bw::g_mutex);
  *out = bw::g_buffers;
}
