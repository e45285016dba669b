#pragma once
// AL buffers: blocks of sample data (the caller's memory, not copied) with a format, a frequency
// and loop points, addressed by integer ids of the current context.
//
// Invariants: the data outlives every source that plays it; it is freed with the buffer only
// when owns_data is set. Lengths and loop points are in frames (one sample per channel), sizes
// in bytes; a loop applies only when loop_end > loop_start. The records are changed under the
// context's lock and read by the mixing thread.
#include <cstdint>
#include <string>
#include <vector>

struct ALbufferChunk {
  int64_t byte_position;  // where a run of decoded frames starts in the data
  int64_t stream_frame;   // the stream frame decoded there
};

struct ALbuffer {
  // The context's list of all buffers.
  ALbuffer* next = nullptr;
  ALbuffer* previous = nullptr;
  // The one source queue the buffer is in, if any: the links hold one queue, so callers queue
  // a buffer on one source at a time.
  ALbuffer* queue_next = nullptr;
  ALbuffer* queue_previous = nullptr;
  const void* data = nullptr;
  // Bytes of data.
  uint32_t size = 0;
  // An AL format code (channels and sample width); frames a second.
  int32_t format = 0;
  int32_t frequency = 0;
  // Frames.
  uint32_t loop_start = 0;
  uint32_t loop_end = 0;
  uint32_t length = 0;
  bool owns_data = false;
  int32_t id = 0;
  std::string name;
  // For a decoded stream's buffer: where each decoded run starts, so a position in the buffer
  // maps back to the stream's frame (GetSecOffset); null for plain sample data.
  const std::vector<ALbufferChunk>* chunks = nullptr;

  int Store(const void* samples, int64_t bytes, int32_t rate, int32_t fmt);
  void SetLoopStartSeconds(double seconds);
  void SetLoopEndSeconds(double seconds);
  uint32_t LoopLength() const;
};

namespace bw {
int Audio_FormatChannels(int format);
int Audio_FormatBytesPerSample(int format);

void Audio_VxalGenBuffers(int count, int32_t* ids);
void Audio_VxalDeleteBuffers(int count, const int32_t* ids);
bool Audio_VxalIsBuffer(int32_t id);
void Audio_VxalBufferData(int32_t id, int format, const void* data, int64_t size, int frequency);
}  // namespace bw
class PcmBuffer;
namespace bw {
// Fills the AL buffer a queue buffer is bound to from its samples and markers.
void Audio_VxalBufferDataFromQueue(const PcmBuffer* buffer);
void Audio_VxalBufferSetName(int32_t id, const char* name);
void Audio_VxalBufferOwnData(int32_t id);

// The buffer with the id in the current context, or null. The caller holds the context mutex.
ALbuffer* Audio_ALFindBuffer(int32_t id);
}  // namespace bw
