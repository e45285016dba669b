#pragma once
// A block of PCM that a decoder writes into: the bytes (not owned), how many are filled, the AL
// format and rate, and markers mapping byte offsets back to frames of the sound.
#include <cstdint>
#include <vector>

#include "runner/audio/mixer/al_buffer.h"

// {byte offset, frame}: the samples from that byte offset on start at that frame of the sound.
using PcmMarker = ALbufferChunk;

class PcmBuffer {
 public:
  PcmBuffer(uint8_t* data, int64_t capacity, int32_t al_buffer)
      : data_(data), capacity_(capacity), al_buffer_(al_buffer) {
    markers_.reserve(8);
  }

  // Stores the rate and the AL format for the shape; -1 (logged) when no format matches.
  void SetFormat(int32_t sample_rate, int channels, int bytes_per_sample);
  // Gives a buffer made without room its bytes (not owned); nothing is filled.
  void Attach(uint8_t* data, int64_t capacity) {
    data_ = data;
    capacity_ = capacity;
    used_ = 0;
  }
  int64_t FreeBytes() const { return capacity_ - used_; }
  uint8_t* WritePointer() { return data_ + used_; }
  void Commit(int64_t n) { used_ += n; }
  void AddMarker(int64_t byte_offset, int64_t frame) { markers_.push_back({byte_offset, frame}); }
  void Reset() {
    used_ = 0;
    markers_.clear();
  }

  uint8_t* Data() const { return data_; }
  int64_t Used() const { return used_; }
  int64_t Capacity() const { return capacity_; }
  int32_t AlBuffer() const { return al_buffer_; }
  int32_t SampleRate() const { return sample_rate_; }
  int32_t Format() const { return format_; }
  const std::vector<PcmMarker>& Markers() const { return markers_; }

 private:
  uint8_t* data_;
  int64_t capacity_;
  int64_t used_ = 0;
  std::vector<PcmMarker> markers_;
  int32_t al_buffer_;
  int32_t sample_rate_ = 0;
  int32_t format_ = -1;
};
