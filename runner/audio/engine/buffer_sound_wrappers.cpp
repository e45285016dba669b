// The wrappers of buffer sounds, play queues, recording inputs and sync groups, with the checks
// the engine makes on script buffers before the library sees their bytes.
//
// A buffer sound plays the script buffer's bytes in place, no copy: the buffer counts one use
// (m_UserCount) for each sound or queued region made from it until the library lets it go, and
// a growable buffer is refused, since growing would move the bytes under a playing sound. Main
// thread only.
#include "runner/audio/engine/audio_guard.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/vxal_inputs.h"
#include "runner/audio/library/vxal_queues.h"
#include "runner/audio/library/vxal_sounds.h"
#include "runner/ds/ds_services.h"
#include "runner/async/async_request.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

using bw::Audio_Ok;

namespace bw {
namespace {
// What the library's buffer sounds can play: 8 to 48 kHz, buffer_u8 (1) or buffer_s16 (4)
// samples, channel codes 0 to 2 (mono, stereo, 3-D).
bool RateOk(int32_t rate) { return rate >= 8000 && rate <= 48000; }
bool TypeOk(int32_t type) { return type == 1 || type == 4; }
bool ChannelsOk(int32_t channels) { return channels >= 0 && channels <= 2; }

// Undoes one use counted by Audio_BufferSoundCreate or Audio_QueueBuffer. It works from the index
// and looks the buffer up again, so an index that no longer names a buffer is passed over. A count
// that falls below zero is printed and left negative.
void DropUse(int32_t index) {
  IBuffer* buffer = Buffer_Get(index);
  if (buffer == nullptr) return;
  if (--buffer->m_UserCount < 0) Value_MainConsolePrintf("Decrementing buffer ref count to less than zero\n");
}
}  // namespace
}  // namespace bw

// The tests run in a fixed order and the first to fail picks the message, so a later test may rely
// on the earlier ones. Nothing is counted until the library has handed out a sound id; every
// refusal returns -1.
int32_t bw::Audio_BufferSoundCreate(int32_t index, int32_t dataType, int32_t rate, int32_t offset,
                                int32_t length, int32_t channels) {
  using bw::ChannelsOk;
  using bw::RateOk;
  using bw::TypeOk;
  // The macro hides a return: it leaves with -1 while audio is off or the library is not started,
  // before the buffer is even looked up.
  BW_AUDIO_GUARD(-1);
  IBuffer* buffer = bw::Buffer_Get(index);
  const char* failure = nullptr;
  if (buffer == nullptr) {
    // Messages that carry numbers are raised on the spot; the fixed texts are gathered in failure
    // and raised together below.
    Runtime_ReportError("audio_create_buffer_sound: invalid buffer id: %d\n", index);
    return -1;
  }
  if (buffer->m_Kind == 1) {
    failure = "audio_create_buffer_sound: unsupported buffer type (buffer_grow)\n";
  } else if (buffer->m_UsedSize == 0) {
    Runtime_ReportError("audio_create_buffer_sound: buffer with index %d is empty\n", index);
    return -1;
  } else if (!TypeOk(dataType)) {
    failure = "audio_create_buffer_sound: unsupported format (use buffer_u8 or buffer_s16)\n";
  } else if (!RateOk(rate)) {
    failure = "audio_create_buffer_sound: unsupported sample rate (use a value between 8kHz and 48kHz)\n";
  } else if (offset < 0) {
    failure = "audio_create_buffer_sound: offset cannot be a negative value\n";
  } else if (int64_t(buffer->m_UsedSize) < int64_t(offset) + length) {
    // The sum is taken in 64 bits, as offset 2147483647 with length 1 would overflow 32. Offset
    // and length may reach the used size exactly: with 1000 bytes used, offset 600 takes length
    // 400 but not 401. A negative length can pass here and is caught by the last test.
    Runtime_ReportError(
        "audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d",
        offset, length);
    return -1;
  } else if (!ChannelsOk(channels)) {
    failure = "audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d";
  } else if (length <= 0) {
    failure = "audio_create_buffer_sound: length must be greater than zero";
  }
  if (failure != nullptr) {
    Runtime_ReportError("%s", failure);
    return -1;
  }
  int32_t id = -1;
  // TypeOk has left only 1 and 4, so buffer_u8 goes to the library as 1 and buffer_s16 as 2. The
  // result code is just reported here; whether a sound was made is judged by id, which starts at
  // -1.
  Audio_Ok(VxAL_BufferSoundCreate(buffer->m_pData, index, dataType == 1 ? 1 : 2, rate, offset,
                                       length, channels, &id));
  if (id == -1) return -1;
  // Counted after success, so a refused sound leaves no use behind that nothing would drop.
  // Audio_BufferSoundFree takes this one back.
  ++buffer->m_UserCount;
  return id;
}

// The library hands back the index of the buffer the sound was made from, which is how the
// matching use is found. If index is still -1, no count is touched and the result is false.
bool bw::Audio_BufferSoundFree(int32_t id) {
  BW_AUDIO_GUARD(false);
  int32_t index = -1;
  Audio_Ok(VxAL_BufferSoundFree(id, &index));
  if (index == -1) return false;
  bw::DropUse(index);
  return true;
}

// No buffer is involved yet, so the format alone is tested: channels, then rate, then sample type.
// A call wrong in several of these reports the first.
int32_t bw::Audio_QueueCreate(int32_t dataType, int32_t rate, int32_t channels, bool events) {
  using bw::ChannelsOk;
  using bw::RateOk;
  using bw::TypeOk;
  BW_AUDIO_GUARD(-1);
  const char* failure = nullptr;
  if (!ChannelsOk(channels))
    failure = "audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d";
  else if (!RateOk(rate))
    failure = "audio_create_play_queue: unsupported sample rate (use a value between 8kHz and 48kHz)\n";
  else if (!TypeOk(dataType))
    failure = "audio_create_play_queue: unsupported format (use buffer_u8 or buffer_s16)";
  if (failure != nullptr) {
    Runtime_ReportError("%s", failure);
    return -1;
  }
  int32_t id = -1;
  Audio_Ok(VxAL_QueueCreate(dataType == 1 ? 1 : 2, rate, channels, events ? 1 : 0, &id));
  return id;
}

// Makes the same buffer tests as Audio_BufferSoundCreate, but none of the format, which was fixed
// when the queue was created. The value returned is the library's voice, or -1.
int32_t bw::Audio_QueueBuffer(int32_t queue, int32_t index, int32_t offset, int32_t length) {
  BW_AUDIO_GUARD(-1);
  IBuffer* buffer = bw::Buffer_Get(index);
  if (buffer == nullptr) {
    Runtime_ReportError("audio_queue_sound: invalid buffer id: %d\n", index);
    return -1;
  }
  if (buffer->m_Kind == 1) {
    Runtime_ReportError("%s", "audio_queue_sound: unsupported buffer type (buffer_grow)\n");
    return -1;
  }
  if (buffer->m_UsedSize == 0) {
    Runtime_ReportError("audio_queue_sound: buffer with index %d is empty\n", index);
    return -1;
  }
  if (offset < 0) {
    Runtime_ReportError("%s", "audio_queue_sound: offset cannot be a negative value\n");
    return -1;
  }
  if (int64_t(buffer->m_UsedSize) < int64_t(offset) + length) {
    Runtime_ReportError(
        "audio_queue_sound: not enough data in buffer to queue sound with offset %d and length %d",
        offset, length);
    return -1;
  }
  if (length <= 0) {
    Runtime_ReportError("%s", "audio_queue_sound: length must be greater than zero");
    return -1;
  }
  int32_t voice = -1;
  Audio_Ok(VxAL_QueueBuffer(queue, buffer->m_pData, index, offset, length, &voice));
  if (voice == -1) return -1;
  // One use per queued region: queueing the same buffer three times adds three, and each is
  // dropped by its own event in Audio_GenerateQueueEvents.
  ++buffer->m_UserCount;
  return voice;
}

bool bw::Audio_QueueFree(int32_t queue) {
  BW_AUDIO_GUARD(false);
  if (!Audio_Ok(VxAL_QueueFree(queue))) return false;
  // The regions the free dropped are reported now.
  Audio_GenerateQueueEvents();
  return true;
}

int32_t bw::Audio_QueueGetNumBuffers(int32_t queue) {
  BW_AUDIO_GUARD(0);
  int32_t count = 0;
  Audio_Ok(VxAL_QueueGetNumBuffers(queue, &count));
  return count;
}

// Runs from Audio_Tick and again from Audio_QueueFree. Each library event stands for one region
// let go, so it both drops that region's use of the buffer and becomes an event of subtype 74.
void bw::Audio_GenerateQueueEvents() {
  BW_AUDIO_GUARD();
  int32_t count = 0;
  // Audio_Ok is true for code 0 alone, so code 8, which is reported silently, leaves here too.
  if (!Audio_Ok(VxAL_QueueGetNumEvents(&count)) || count <= 0) return;
  // Sized from the count just read, because VxAL_QueueGetEvents receives a bare pointer and no
  // capacity.
  std::vector<QueueEvent> events(static_cast<size_t>(count));
  if (!Audio_Ok(VxAL_QueueGetEvents(events.data()))) return;
  for (const QueueEvent& e : events) {
    bw::DropUse(e.buffer_id);
    // Just the low byte of queue_freed reaches the script: 1 gives 1.0, while 256 would give 0.0.
    const int32_t map = bw::DsMap_CreateFromTriples(
        3, "queue_id", double(e.queue_id), nullptr, "buffer_id", double(e.buffer_id), nullptr,
        "queue_shutdown", double(e.queue_freed & 0xff), nullptr);
    bw::Async_PostEvent(map, 74);
  }
}

int32_t bw::Audio_InputGetCount() {
  BW_AUDIO_GUARD(0);
  int32_t count = 0;
  Audio_Ok(VxAL_InputGetCount(&count));
  return count;
}

// Format 4 is buffer_s16 and channel code 0 is mono, the codes the creation wrappers above accept.
// A null name is stored as empty text.
int32_t bw::Audio_InputGetInfo(int32_t input) {
  BW_AUDIO_GUARD(-1);
  const char* name = nullptr;
  if (!Audio_Ok(VxAL_InputGetInfo(input, &name))) return -1;
  // Recording is always signed 16-bit mono at 16,000 Hz.
  return bw::DsMap_CreateFromTriples(5, "name", 0.0, name != nullptr ? name : "", "index",
                                     double(input), nullptr, "data_format", 4.0, nullptr,
                                     "sample_rate", 16000.0, nullptr, "channels", 0.0, nullptr);
}

// Returns the handle of the running recording, not the input's number. Audio_InputStop takes this
// handle, and the recorded data events carry the handle as "channel_index".
int32_t bw::Audio_InputStart(int32_t input) {
  BW_AUDIO_GUARD(-1);
  int32_t handle = -1;
  Audio_Ok(VxAL_InputStart(input, &handle));
  return handle;
}

int32_t bw::Audio_InputStop(int32_t handle) {
  BW_AUDIO_GUARD(-1);
  return Audio_Ok(VxAL_InputStop(handle)) ? 0 : -1;
}

int32_t bw::Audio_SyncGroupCreate(bool loop) {
  BW_AUDIO_GUARD(-1);
  int32_t index = -1;
  Audio_Ok(VxAL_SyncGroupCreate(loop ? 1 : 0, &index));
  return index;
}

void bw::Audio_SyncGroupFree(int32_t group) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_SyncGroupFree(group));
}

int32_t bw::Audio_SyncGroupAddSound(int32_t group, int32_t sound) {
  BW_AUDIO_GUARD(-1);
  int32_t track = -1;
  Audio_Ok(VxAL_SyncGroupAddSound(group, sound, &track));
  return track;
}

void bw::Audio_SyncGroupPlay(int32_t group) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_SyncGroupPlay(group));
}

void bw::Audio_SyncGroupPause(int32_t group) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_SyncGroupPause(group));
}

void bw::Audio_SyncGroupResume(int32_t group) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_SyncGroupResume(group));
}

void bw::Audio_SyncGroupStop(int32_t group) {
  BW_AUDIO_GUARD();
  Audio_Ok(VxAL_SyncGroupStop(group));
}

// flag starts at 0, so if the library fails without writing it the answer is false.
bool bw::Audio_SyncGroupIsPlaying(int32_t group) {
  BW_AUDIO_GUARD(false);
  int32_t flag = 0;
  Audio_Ok(VxAL_SyncGroupIsPlaying(group, &flag));
  return flag != 0;
}

bool bw::Audio_SyncGroupIsPaused(int32_t group) {
  BW_AUDIO_GUARD(false);
  int32_t flag = 0;
  Audio_Ok(VxAL_SyncGroupIsPaused(group, &flag));
  return flag != 0;
}

float bw::Audio_SyncGroupGetPlaybackPosition(int32_t group) {
  BW_AUDIO_GUARD(0.0f);
  float seconds = 0.0f;
  Audio_Ok(VxAL_SyncGroupGetPlaybackPosition(group, &seconds));
  return seconds;
}
