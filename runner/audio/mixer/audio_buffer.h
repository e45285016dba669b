#pragma once
// A work buffer of interleaved 32-bit float frames: the sample of channel k in frame j lies at
// k + j * channels. Storage comes from the library's allocator and only grows.

class AudioBuffer {
 public:
  AudioBuffer() = default;
  virtual ~AudioBuffer();
  AudioBuffer(const AudioBuffer&) = delete;
  AudioBuffer& operator=(const AudioBuffer&) = delete;

  // Takes the shape (at least 1 x 1) and zeroes it; reallocates only to grow.
  virtual void Resize(int channels, int frames);
  float* Data() { return data_; }
  const float* Data() const { return data_; }
  float Get(int channel, int frame) const;
  void Set(int channel, int frame, float value);
  int Channels() const { return channels_; }
  int Frames() const { return frames_; }
  int CapacityChannels() const { return capacity_channels_; }
  int CapacityFrames() const { return capacity_frames_; }

 protected:
  float* data_ = nullptr;
  int capacity_channels_ = 0;
  int capacity_frames_ = 0;
  int channels_ = 0;
  int frames_ = 0;
};
