// The source calls of the object layer (al_source.h). Each call finds its source by id and does
// its work under the context's lock, one call at a time; an unknown id does nothing, and an
// out-of-range value sets AL_INVALID_VALUE and leaves the field as it was. Called by the library
// on the main thread; the stop and queue paths (Audio_ALStopSource, Audio_ALQueueBuffer) also run on the
// mixing thread.

#include "runner/audio/mixer/al_source.h"

#include "runner/audio/mixer/buffer_queue.h"

#include <algorithm>
#include <cmath>

#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw {

ALsource* Audio_ALFindSource(ALCcontext* context, int32_t id) {
  if (!context) return nullptr;
  for (ALsource* s = context->first_source; s; s = s->list_next)
    if (s->id == id) return s;
  return nullptr;
}

void Audio_ALQueueBuffer(ALsource* source, ALbuffer* buffer) {
  buffer->queue_next = nullptr;
  buffer->queue_previous = source->queue_tail;
  if (source->queue_tail)
    source->queue_tail->queue_next = buffer;
  else
    source->queue_head = buffer;
  source->queue_tail = buffer;
  ++source->buffers_queued;
}

void Audio_ALStopSource(ALCcontext* context, ALsource* source) {
  if (source->source_type == AL_STREAMING) {
    source->buffers_processed = source->buffers_queued;
    source->ReleaseProcessedBuffers();
    source->DropBufferQueue();
  } else {
    source->current_buffer = nullptr;
  }
  source->state = AL_STOPPED;
  source->pending_state = 0;
  source->sample_offset = 0;
  source->offset_fraction = 0;
  source->source_type = AL_UNDETERMINED;
  source->bus = nullptr;
  if (source->sync_master) {
    auto& members = source->sync_master->sync_members;
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i] == source) {
        members.erase(members.begin() + static_cast<long>(i));
        break;
      }
    source->sync_master = nullptr;
  }
  for (ALsource* member : source->sync_members) member->sync_master = nullptr;
  source->sync_members.clear();
  Audio_ContextRemovePlaying(context, source);
  // Handed to the stopped-source handler at the end of the next source update; the list keeps
  // room for two stops per source, so this push does not allocate on the mixing thread.
  context->stopped_ids.push_back(source->id);
}

namespace al_source {

// Runs fn(context, source) under the context mutex for a source id; unknown ids do nothing.
template <typename Fn>
void WithSource(int32_t id, Fn fn) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  AudioLock lock(context->mutex);
  if (ALsource* s = Audio_ALFindSource(context, id)) fn(context, s);
}

void Play(ALCcontext* context, ALsource* s) {
  auto stamp = [&] {
    s->listener_mask = static_cast<uint32_t>(context->default_listener_mask);
    s->start_time = Audio_LastTickNs();
    s->first_mix = true;
    s->frames_mixed = 0;
  };
  switch (s->state) {
    case AL_INITIAL:
    case AL_STOPPED:
      s->state = AL_PENDING;
      s->pending_state = AL_PLAYING;
      stamp();
      break;
    case AL_PAUSED:
      s->state = AL_PLAYING;
      stamp();
      Audio_ContextAddPlaying(context, s);
      break;
    case AL_PENDING: s->pending_state = AL_PLAYING; break;
    default: break;
  }
}

void Pause(ALCcontext* context, ALsource* s) {
  Audio_ContextRemovePlaying(context, s);
  if (s->state == AL_PLAYING)
    s->state = AL_PAUSED;
  else if (s->state == AL_PENDING)
    s->pending_state = AL_PAUSED;
}

// Returns 1 when stopped now, 0 when fading, -1 when nothing happened. Only a playing source
// with gain left fades: a paused or pending one has no mix to ramp down, so it stops at once.
int Fade(ALCcontext* context, ALsource* s) {
  if (s->state == AL_PLAYING && s->gain != 0.0f) {
    s->state = AL_STOPPING;
    s->target_gain = 0.0f;
    return 0;
  }
  if (s->state == AL_PLAYING || s->state == AL_PAUSED || s->state == AL_PENDING) {
    Audio_ALStopSource(context, s);
    return 1;
  }
  return -1;
}

void Stop(ALCcontext* context, ALsource* s) {
  Audio_ContextRemovePlaying(context, s);
  if (s->state == AL_PLAYING || s->state == AL_PAUSED || s->state == AL_PENDING ||
      s->state == AL_STOPPING)
    Audio_ALStopSource(context, s);
}

void LeaveMaster(ALsource* s) {
  if (!s->sync_master) return;
  auto& members = s->sync_master->sync_members;
  auto it = std::find(members.begin(), members.end(), s);
  if (it != members.end()) members.erase(it);
  s->sync_master = nullptr;
}

bool InRange(float v, float lo, float hi) { return v >= lo && v <= hi; }

}  // namespace al_source
}  // namespace bw

using namespace bw::al_source;

// Takes records from the free list before making new ones; a reused record is not reset, so
// it returns with its old id and values (the library makes its sources for its voice slots, at
// start and when the voice count changes, and sets what each play needs). Reserves the
// stopped-id list for the new count.
void bw::Audio_VxalGenSources(int count, int32_t* ids) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  for (int i = 0; i < count; ++i) {
    ALsource* s = context->free_sources;
    if (s) {
      context->free_sources = s->list_next;
    } else {
      s = new ALsource();
      s->id = context->next_source_id++;
    }
    s->list_next = nullptr;
    s->list_previous = context->last_source;
    if (context->last_source)
      context->last_source->list_next = s;
    else
      context->first_source = s;
    context->last_source = s;
    ++context->source_count;
    ids[i] = s->id;
  }
  // Every source can stop at most once per block: keep room so the mixer never grows the list.
  const size_t room = static_cast<size_t>(context->source_count) * 2 + 16;
  if (context->stopped_ids.capacity() < room) context->stopped_ids.reserve(room);
}

// Moves the records to the free list; their state is not touched, so the caller stops them
// first (a playing record would stay on the playing list).
void bw::Audio_VxalDeleteSources(int count, const int32_t* ids) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  int removed = 0;
  ALsource* s = context->first_source;
  while (s && removed < count) {
    ALsource* next = s->list_next;
    if (std::find(ids, ids + count, s->id) != ids + count) {
      if (s->list_previous) s->list_previous->list_next = next; else context->first_source = next;
      if (next) next->list_previous = s->list_previous; else context->last_source = s->list_previous;
      --context->source_count;
      s->list_previous = nullptr;
      s->list_next = context->free_sources;
      context->free_sources = s;
      ++removed;
    }
    s = next;
  }
}

// A gain set while a source fades out is ignored, so the fade still reaches 0 and stops it. An
// offset moves the position within the current buffer (clamped to its end); the fraction is
// kept.
void bw::Audio_VxalSourcef(int32_t id, int code, float v) {
  WithSource(id, [&](ALCcontext*, ALsource* s) {
    auto set = [&](float& field, bool ok) {
      if (ok) field = v; else bw::Audio_ALSetError(AL_INVALID_VALUE);
    };
    switch (code) {
      case AL_CONE_INNER_ANGLE: return set(s->cone_inner_angle, InRange(v, 0, 360));
      case AL_CONE_OUTER_ANGLE: return set(s->cone_outer_angle, InRange(v, 0, 360));
      case AL_PITCH: return set(s->pitch, v >= 0);
      case AL_GAIN:
        if (!(v >= 0)) return bw::Audio_ALSetError(AL_INVALID_VALUE);
        if (s->state != AL_STOPPING) s->target_gain = v;
        return;
      case AL_MIN_GAIN: return set(s->min_gain, InRange(v, 0, 1));
      case AL_MAX_GAIN: return set(s->max_gain, InRange(v, 0, 1));
      case AL_REFERENCE_DISTANCE: return set(s->reference_distance, v >= 0);
      case AL_ROLLOFF_FACTOR: return set(s->rolloff_factor, v >= 0);
      case AL_CONE_OUTER_GAIN: return set(s->cone_outer_gain, InRange(v, 0, 1));
      case AL_MAX_DISTANCE: return set(s->max_distance, v >= 0);
      case AL_DOPPLER_FACTOR: return set(s->doppler_factor, InRange(v, 0, 1));
      case AL_SEC_OFFSET:
      case AL_SAMPLE_OFFSET: {
        if (!(v >= 0)) return bw::Audio_ALSetError(AL_INVALID_VALUE);
        if (ALbuffer* b = s->current_buffer) {
          const double frames = code == AL_SEC_OFFSET ? double(b->frequency) * v : double(v);
          s->sample_offset = frames >= b->length ? b->length : static_cast<uint32_t>(frames);
        }
        return;
      }
      case AL_BYTE_OFFSET:
        if (!(v >= 0)) bw::Audio_ALSetError(AL_INVALID_VALUE);
        return;
      default: bw::Audio_ALSetError(AL_INVALID_ENUM);
    }
  });
}

void bw::Audio_VxalSourcei(int32_t id, int code, int v) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  ALsource* s = bw::Audio_ALFindSource(context, id);
  if (!s) return;
  auto flag = [&](bool& field) {
    if (v == 0 || v == 1) field = v == 1; else bw::Audio_ALSetError(AL_INVALID_VALUE);
  };
  switch (code) {
    case AL_SOURCE_RELATIVE: return flag(s->source_relative);
    case AL_LOOPING: return flag(s->looping);
    case AL_BUFFER_NOTIFICATIONS: return flag(s->buffer_notifications);
    case AL_BUFFER: {
      if (s->state != AL_STOPPED && s->state != AL_INITIAL)
        return bw::Audio_ALSetError(AL_INVALID_VALUE);
      ALbuffer* b = bw::Audio_ALFindBuffer(v);
      s->current_buffer = b;
      s->sample_offset = 0;
      if (!b) s->buffers_processed = 0;
      return;
    }
    case AL_SOURCE_TYPE:
      if (v == AL_STATIC || v == AL_STREAMING || v == AL_UNDETERMINED) s->source_type = v;
      else bw::Audio_ALSetError(AL_INVALID_VALUE);
      return;
    case AL_SYNC_MASTER: {
      ALsource* master = bw::Audio_ALFindSource(context, v);
      if (!master) return bw::Audio_ALSetError(AL_INVALID_VALUE);
      LeaveMaster(s);
      if (master != s) {
        s->sync_master = master;
        master->sync_members.push_back(s);
      }
      return;
    }
    case AL_DISTANCE_MODEL: s->distance_model = v; return;
    case AL_NON_SPATIAL: s->non_spatial = v != 0; return;
    default: bw::Audio_ALSetError(AL_INVALID_ENUM);
  }
}

void bw::Audio_VxalSource3f(int32_t id, int code, float x, float y, float z) {
  WithSource(id, [&](ALCcontext*, ALsource* s) {
    float* field = code == AL_POSITION ? s->position
                 : code == AL_DIRECTION ? s->direction
                 : code == AL_VELOCITY ? s->velocity : nullptr;
    if (!field) return bw::Audio_ALSetError(AL_INVALID_ENUM);
    field[0] = x;
    field[1] = y;
    field[2] = z;
  });
}

// Loop points are set on the source's current buffer, not on the source: every source playing
// that buffer shares them.
void bw::Audio_VxalSourced(int32_t id, int code, double v) {
  WithSource(id, [&](ALCcontext*, ALsource* s) {
    if (code != AL_LOOP_START_SECONDS && code != AL_LOOP_END_SECONDS)
      return bw::Audio_ALSetError(AL_INVALID_ENUM);
    if (!s->current_buffer) return;
    if (code == AL_LOOP_START_SECONDS) s->current_buffer->SetLoopStartSeconds(v);
    else s->current_buffer->SetLoopEndSeconds(v);
  });
}

// The bus is not owned. A buffer queue given here takes a reference for the source (the
// decoding task holds the other); null lets the source's reference go.
void bw::Audio_VxalSourcePointer(int32_t id, int code, void* pointer) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  ALsource* s = bw::Audio_ALFindSource(context, id);
  if (!s) return bw::Audio_ALSetError(AL_INVALID_NAME);
  if (code == AL_SOURCE_BUS) {
    s->bus = static_cast<AudioBus*>(pointer);
  } else if (code == AL_SOURCE_BUFFER_QUEUE) {
    if (pointer) {
      s->buffer_queue = pointer;
      static_cast<BufferQueue*>(pointer)->AddRef();
    } else {
      s->DropBufferQueue();
    }
  } else {
    bw::Audio_ALSetError(AL_INVALID_ENUM);
  }
}

// AL_GAIN reads the gain the last block was mixed at, not the target a fade or a set is moving
// to; the sample offset reads 0 unless the source is playing or paused.
void bw::Audio_VxalGetSourcef(int32_t id, int code, float* out) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  ALsource* s = bw::Audio_ALFindSource(context, id);
  if (!s) return bw::Audio_ALSetError(AL_INVALID_NAME);
  if (!out) return bw::Audio_ALSetError(AL_INVALID_VALUE);
  switch (code) {
    case AL_CONE_INNER_ANGLE: *out = s->cone_inner_angle; return;
    case AL_CONE_OUTER_ANGLE: *out = s->cone_outer_angle; return;
    case AL_PITCH: *out = s->pitch; return;
    case AL_GAIN: *out = s->gain; return;
    case AL_MIN_GAIN: *out = s->min_gain; return;
    case AL_MAX_GAIN: *out = s->max_gain; return;
    case AL_REFERENCE_DISTANCE: *out = s->reference_distance; return;
    case AL_ROLLOFF_FACTOR: *out = s->rolloff_factor; return;
    case AL_CONE_OUTER_GAIN: *out = s->cone_outer_gain; return;
    case AL_MAX_DISTANCE: *out = s->max_distance; return;
    case AL_SEC_OFFSET: *out = s->GetSecOffset(); return;
    case AL_SAMPLE_OFFSET:
      *out = (s->state == AL_PLAYING || s->state == AL_PAUSED) ? float(s->sample_offset) : 0.0f;
      return;
    case AL_BYTE_OFFSET: *out = 0; return;
    case AL_DOPPLER_FACTOR: *out = s->doppler_factor; return;
    default: bw::Audio_ALSetError(AL_INVALID_ENUM);
  }
}

void bw::Audio_VxalGetSourcei(int32_t id, int code, int* out) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context) return;
  bw::AudioLock lock(context->mutex);
  ALsource* s = bw::Audio_ALFindSource(context, id);
  if (!s) return bw::Audio_ALSetError(AL_INVALID_NAME);
  if (!out) return bw::Audio_ALSetError(AL_INVALID_VALUE);
  switch (code) {
    case AL_SOURCE_RELATIVE: *out = s->source_relative; return;
    case AL_CONE_INNER_ANGLE: *out = static_cast<int>(s->cone_inner_angle); return;
    case AL_CONE_OUTER_ANGLE: *out = static_cast<int>(s->cone_outer_angle); return;
    case AL_LOOPING: *out = s->looping; return;
    case AL_BUFFER: *out = s->current_buffer ? 1 : 0; return;
    case AL_SOURCE_STATE: *out = s->state; return;
    case AL_BUFFERS_QUEUED: *out = s->buffers_queued; return;
    case AL_BUFFERS_PROCESSED: *out = s->buffers_processed; return;
    case AL_PENDING_STATE: *out = s->pending_state; return;
    case AL_REFERENCE_DISTANCE: *out = static_cast<int>(s->reference_distance); return;
    case AL_ROLLOFF_FACTOR: *out = static_cast<int>(s->rolloff_factor); return;
    case AL_MAX_DISTANCE: {
      // FLT_MAX does not fit an int: saturate rather than overflow the conversion.
      const float d = s->max_distance;
      *out = d >= 2147483647.0f ? 2147483647 : static_cast<int>(d);
      return;
    }
    case AL_SEC_OFFSET: *out = static_cast<int>(s->GetSecOffset()); return;
    case AL_SAMPLE_OFFSET:
      *out = (s->state == AL_PLAYING || s->state == AL_PAUSED) ? int(s->sample_offset) : 0;
      return;
    case AL_BYTE_OFFSET: *out = 0; return;
    case AL_SOURCE_TYPE: *out = s->source_type; return;
    case AL_SYNC_MASTER: *out = s->sync_master ? s->sync_master->id : -1; return;
    case AL_BUFFER_NOTIFICATIONS: *out = s->buffer_notifications; return;
    case AL_DOPPLER_FACTOR: *out = static_cast<int>(s->doppler_factor); return;
    case AL_DISTANCE_MODEL: *out = s->distance_model; return;
    default: bw::Audio_ALSetError(AL_INVALID_ENUM);
  }
}

void bw::Audio_VxalSourceSetListenerMask(int32_t id, uint32_t mask) {
  WithSource(id, [&](ALCcontext*, ALsource* s) { s->listener_mask = mask; });
}

// The v forms take the lock once per source: members of one sync group still start together,
// since they leave PENDING only together (TryStartGroup), whatever a block falls between calls.
void bw::Audio_VxalSourcePlay(int32_t id) { WithSource(id, Play); }
void bw::Audio_VxalSourcePlayv(int count, const int32_t* ids) {
  for (int i = 0; i < count; ++i) Audio_VxalSourcePlay(ids[i]);
}
void bw::Audio_VxalSourcePause(int32_t id) { WithSource(id, Pause); }
void bw::Audio_VxalSourcePausev(int count, const int32_t* ids) {
  for (int i = 0; i < count; ++i) Audio_VxalSourcePause(ids[i]);
}
void bw::Audio_VxalSourceFade(int32_t id, bool* stopped_now) {
  WithSource(id, [&](ALCcontext* c, ALsource* s) {
    const int r = Fade(c, s);
    if (r >= 0 && stopped_now) *stopped_now = r == 1;
  });
}
void bw::Audio_VxalSourceFadev(int count, const int32_t* ids, uint8_t* stopped_now) {
  for (int i = 0; i < count; ++i)
    WithSource(ids[i], [&](ALCcontext* c, ALsource* s) {
      const int r = Fade(c, s);
      if (r >= 0 && stopped_now) stopped_now[i] = r == 1;
    });
}
void bw::Audio_VxalSourceStop(int32_t id) { WithSource(id, Stop); }
void bw::Audio_VxalSourceStopv(int count, const int32_t* ids) {
  for (int i = 0; i < count; ++i) Audio_VxalSourceStop(ids[i]);
}

void bw::Audio_VxalSourceQueueBuffers(int32_t id, int count, const int32_t* buffer_ids) {
  WithSource(id, [&](ALCcontext*, ALsource* s) {
    for (int i = 0; i < count; ++i)
      if (ALbuffer* b = bw::Audio_ALFindBuffer(buffer_ids[i])) bw::Audio_ALQueueBuffer(s, b);
    if (!s->current_buffer) s->current_buffer = s->queue_head;
  });
}

// Run by the mixer at the start of each block, for every source not stopped: the first data of a
// PENDING source may start it (and its sync group) in this very block.
void ALsource::BufferNewData() {
  // Decoder-fed queues hand their filled buffers over here; sources fed by queued AL buffers
  // already hold their data.
  ALCcontext* context = bw::Audio_VxalcGetCurrentContext();
  auto* queue = static_cast<BufferQueue*>(buffer_queue);
  while (queue) {
    PcmBuffer* filled = queue->PopFilled();
    if (!filled) break;
    bw::Audio_VxalBufferDataFromQueue(filled);
    bw::VxAL_CheckError("Buffering data", "VxAL/src/ALsource", "BufferNewData", __LINE__);
    if (ALbuffer* b = filled->AlBuffer() ? bw::Audio_ALFindBuffer(filled->AlBuffer()) : nullptr)
      bw::Audio_ALQueueBuffer(this, b);
    if (!current_buffer) current_buffer = queue_head;
    bw::VxAL_CheckError("Queueing buffer", "VxAL/src/ALsource", "BufferNewData", __LINE__);
  }
  if (!sync_master && sync_members.empty()) {
    if (state == AL_PENDING && current_buffer) {
      state = pending_state;
      pending_state = 0;
      if (state == AL_PLAYING) bw::Audio_ContextAddPlaying(context, this);
    }
  } else if (sync_master && state == AL_PENDING && current_buffer) {
    sync_master->TryStartGroup();
  }
}

// The master starts only when it and every member have a buffer. Each pending member with data
// calls this on its master every block (BufferNewData), so the group starts in the first block
// in which all of them have data.
void ALsource::TryStartGroup() {
  if (state != AL_PENDING || !current_buffer) return;
  for (ALsource* m : sync_members)
    if (m->state != AL_PENDING || !m->current_buffer) return;
  ALCcontext* context = bw::Audio_VxalcGetCurrentContext();
  auto start = [context](ALsource* s) {
    s->state = s->pending_state;
    s->pending_state = 0;
    if (s->state == AL_PLAYING) bw::Audio_ContextAddPlaying(context, s);
  };
  start(this);
  for (ALsource* m : sync_members) start(m);
}

void ALsource::ReleaseProcessedBuffers() {
  ALCcontext* context = bw::Audio_VxalcGetCurrentContext();
  while (buffers_processed > 0 && queue_head) {
    ALbuffer* b = queue_head;
    queue_head = b->queue_next;
    if (queue_head) queue_head->queue_previous = nullptr; else queue_tail = nullptr;
    b->queue_next = b->queue_previous = nullptr;
    if (current_buffer == b) current_buffer = nullptr;
    --buffers_queued;
    --buffers_processed;
    if (buffer_queue) static_cast<BufferQueue*>(buffer_queue)->ReturnBuffer(b->id);
    if (buffer_notifications && context) context->processed_buffers[id].push_back(b->id);
  }
  if (!queue_head) buffers_processed = 0;
}

void ALsource::DropBufferQueue() {
  if (buffer_queue) static_cast<BufferQueue*>(buffer_queue)->Release();
  buffer_queue = nullptr;
}

float ALsource::GetSecOffset() const {
  const ALbuffer* b = current_buffer;
  if (!b || state == AL_INITIAL || state == AL_STOPPED || state == AL_STOPPING) return 0.0f;
  if (source_type == AL_STATIC || !b->chunks || b->chunks->empty())
    return float(sample_offset) / float(b->frequency);
  const int64_t frame = int64_t{bw::Audio_FormatChannels(b->format)} * bw::Audio_FormatBytesPerSample(b->format);
  for (auto it = b->chunks->rbegin(); it != b->chunks->rend(); ++it) {
    const int64_t start = frame > 0 ? it->byte_position / frame : 0;
    if (start <= int64_t{sample_offset})
      return float(it->stream_frame + int64_t{sample_offset} - start) / float(b->frequency);
  }
  return float(sample_offset) / float(b->frequency);
}
