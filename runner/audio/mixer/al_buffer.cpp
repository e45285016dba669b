// Buffer records (al_buffer.h). A buffer keeps a pointer to the caller's samples, no copy, so
// the caller keeps them alive (or hands them over with Audio_VxalBufferOwnData). Every call takes the
// context's lock; called on the main thread, by a group's loading thread, and by the mixing
// thread for a decoded queue's buffers (Audio_VxalBufferDataFromQueue).

#include "runner/audio/mixer/al_buffer.h"

#include "runner/audio/mixer/pcm_buffer.h"

#include <algorithm>

#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/vxal_hooks.h"

int bw::Audio_FormatChannels(int format) {
  switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32:
    case AL_FORMAT_MONO_DOUBLE_EXT:
      return 1;
    case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16: case AL_FORMAT_STEREO_FLOAT32:
    case AL_FORMAT_STEREO_DOUBLE_EXT:
      return 2;
    case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD32:
    case AL_FORMAT_QUAD8_LOKI: case AL_FORMAT_QUAD16_LOKI:
      return 4;
    case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32: return 6;
    case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32: return 7;
    case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32: return 8;
    default: return 0;
  }
}

int bw::Audio_FormatBytesPerSample(int format) {
  switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_STEREO8: case AL_FORMAT_QUAD8: case AL_FORMAT_51CHN8:
    case AL_FORMAT_61CHN8: case AL_FORMAT_71CHN8: case AL_FORMAT_QUAD8_LOKI:
      return 1;
    case AL_FORMAT_MONO16: case AL_FORMAT_STEREO16: case AL_FORMAT_QUAD16:
    case AL_FORMAT_51CHN16: case AL_FORMAT_61CHN16: case AL_FORMAT_71CHN16:
    case AL_FORMAT_QUAD16_LOKI:
      return 2;
    case AL_FORMAT_QUAD32: case AL_FORMAT_51CHN32: case AL_FORMAT_61CHN32: case AL_FORMAT_71CHN32:
    case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_STEREO_FLOAT32:
      return 4;
    case AL_FORMAT_MONO_DOUBLE_EXT: case AL_FORMAT_STEREO_DOUBLE_EXT: return 8;
    default: return 0;
  }
}

int ALbuffer::Store(const void* samples, int64_t bytes, int32_t rate, int32_t fmt) {
  const int64_t frame = int64_t{bw::Audio_FormatChannels(fmt)} * bw::Audio_FormatBytesPerSample(fmt);
  if (frame <= 0 || bytes % frame != 0 || bytes > int64_t{UINT32_MAX}) return AL_INVALID_VALUE;
  length = loop_end = static_cast<uint32_t>(bytes / frame);
  loop_start = 0;
  data = samples;
  format = fmt;
  size = static_cast<uint32_t>(bytes);
  frequency = rate;
  return AL_NO_ERROR;
}

uint32_t ALbuffer::LoopLength() const { return loop_end - loop_start; }

// The loop start stays at least one frame before the loop end (or the data's end), and the loop
// end at least one frame after the start and within the data, so a loop is never empty.
void ALbuffer::SetLoopStartSeconds(double seconds) {
  const uint32_t last = loop_end != 0 ? loop_end : length;
  const uint32_t cap = last > 1 ? last - 1 : 0;
  const double f = frequency * seconds;
  // Negative or huge second counts saturate instead of wrapping through the integer cast.
  const uint32_t frames = f <= 0 ? 0 : f >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(f);
  loop_start = std::min(cap, frames);
}

// 0 seconds (or less) means the end of the data.
void ALbuffer::SetLoopEndSeconds(double seconds) {
  const double f = frequency * seconds;
  uint32_t frames = f <= 0 ? 0 : f >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(f);
  if (frames == 0) frames = length;
  const uint32_t above_start = std::min(length, loop_start + 1);
  loop_end = std::min(length, std::max(frames, above_start));
}

namespace bw {
// A walk of the context's list; id 0 is never a buffer.
ALbuffer* Audio_ALFindBuffer(int32_t id) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context || id == 0) return nullptr;
  for (ALbuffer* b = context->first_buffer; b; b = b->next)
    if (b->id == id) return b;
  return nullptr;
}
}  // namespace bw

void bw::Audio_VxalGenBuffers(int count, int32_t* ids) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  for (int i = 0; i < count; ++i) {
    auto* b = new ALbuffer();
    b->id = context->next_buffer_id++;
    b->previous = context->last_buffer;
    if (context->last_buffer)
      context->last_buffer->next = b;
    else
      context->first_buffer = b;
    context->last_buffer = b;
    ids[i] = b->id;
  }
}

// The caller makes sure no source still holds the buffer (a source keeps a plain pointer to it,
// which the mixing thread reads): voices are stopped, and groups idle, before their buffers go.
void bw::Audio_VxalDeleteBuffers(int count, const int32_t* ids) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  bool removed = true;
  while (removed) {
    removed = false;
    for (ALbuffer* b = context->first_buffer; b; b = b->next) {
      if (std::find(ids, ids + count, b->id) == ids + count) continue;
      if (b->previous) b->previous->next = b->next; else context->first_buffer = b->next;
      if (b->next) b->next->previous = b->previous; else context->last_buffer = b->previous;
      if (b->owns_data) bw::Audio_Hooks().allocator.release(const_cast<void*>(b->data));
      delete b;
      removed = true;
      break;
    }
  }
}

bool bw::Audio_VxalIsBuffer(int32_t id) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return false;
  bw::AudioLock lock(context->mutex);
  return bw::Audio_ALFindBuffer(id) != nullptr;
}

void bw::Audio_VxalBufferData(int32_t id, int format, const void* data, int64_t size, int frequency) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  ALbuffer* b = bw::Audio_ALFindBuffer(id);
  if (!b || size <= 0) return bw::Audio_ALSetError(AL_INVALID_VALUE);
  switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16:
    case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_STEREO_FLOAT32: case AL_FORMAT_MONO_DOUBLE_EXT:
    case AL_FORMAT_STEREO_DOUBLE_EXT:
      break;
    default: return bw::Audio_ALSetError(AL_INVALID_ENUM);
  }
  if (int err = b->Store(data, size, frequency, format)) bw::Audio_ALSetError(err);
}

void bw::Audio_VxalBufferDataFromQueue(const PcmBuffer* buffer) {
  Audio_VxalBufferData(buffer->AlBuffer(), buffer->Format(), buffer->Data(), buffer->Used(),
                       buffer->SampleRate());
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  if (ALbuffer* b = bw::Audio_ALFindBuffer(buffer->AlBuffer())) b->chunks = &buffer->Markers();
}

void bw::Audio_VxalBufferSetName(int32_t id, const char* name) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  if (ALbuffer* b = bw::Audio_ALFindBuffer(id)) b->name = name ? name : "";
}

void bw::Audio_VxalBufferOwnData(int32_t id) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  if (ALbuffer* b = bw::Audio_ALFindBuffer(id)) b->owns_data = true;
}
