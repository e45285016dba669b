/*
 * Keeps float storage whose capacity can exceed the current shape; Get and Set go by the shape
 * alone, so after a failed allocation, which leaves it 0 x 0, reads give 0 and writes do nothing.
 */
#include "runner/audio/mixer/audio_buffer.h"

#include <algorithm>
#include <cstring>

#include "runner/audio/mixer/vxal_hooks.h"

AudioBuffer::~AudioBuffer() {
  if (data_) bw::Audio_Hooks().allocator.release(data_);
}

void AudioBuffer::Resize(int channels, int frames) {
  const int nc = std::max(channels, 1);
  const int nf = std::max(frames, 1);
  if (capacity_channels_ < nc || capacity_frames_ < nf) {
    if (data_) bw::Audio_Hooks().allocator.release(data_);
    // Grow each dimension only when it is short, so the largest shape seen is kept.
    const int cc = std::max(capacity_channels_, nc);
    // Capacity for 2 x 8 asked for 4 x 4 becomes 4 x 8. Old samples are not carried over.
    const int cf = std::max(capacity_frames_, nf);
    data_ = static_cast<float*>(
        bw::Audio_Hooks().allocator.allocate(sizeof(float) * size_t(cc) * size_t(cf)));
    // Zero capacity after a failure makes the next Resize allocate again.
    capacity_channels_ = data_ ? cc : 0;
    capacity_frames_ = data_ ? cf : 0;
  }
  if (!data_) {
    channels_ = frames_ = 0;
    return;
  }
  channels_ = nc;
  frames_ = nf;
  std::memset(data_, 0, sizeof(float) * size_t(nc) * size_t(nf));
}

float AudioBuffer::Get(int channel, int frame) const {
  if (channel < 0 || frame < 0 || channel >= channels_ || frame >= frames_) return 0.0f;
  return data_[channel + frame * channels_];
}

void AudioBuffer::Set(int channel, int frame, float value) {
  if (channel < 0 || frame < 0 || channel >= channels_ || frame >= frames_) return;
  data_[channel + frame * channels_] = value;
}
