#pragma once
// Audio sources: one record per source of the current context, configured through parameter
// codes, played, paused, faded and stopped; the mixer reads and advances the same records.
//
// States: INITIAL or STOPPED --play--> PENDING, which waits for data and keeps in pending_state
// what the source becomes once it has some (PLAYING, or PAUSED when paused meanwhile); a fade
// of a playing source makes it STOPPING until its gain reaches 0; every stop ends in STOPPED,
// which also drops the source's buffers, bus and sync group and queues its id for the
// playback-ended records. Only PLAYING and STOPPING sources are on the context's playing list,
// the mixer's whole view: a source off that list costs the mix nothing. A sync group's members
// leave PENDING together, when the master and every member have data (TryStartGroup).
// Every change happens under the context's lock, which the mixing thread takes per block.
//
// Units: positions are frames of the current buffer (sample_offset) plus a 14-bit fraction
// (offset_fraction, 16384 = one frame); times are performance-clock nanoseconds; gains are
// linear. The records are owned by the context (al_context.h) and never freed while it lives:
// a deleted one waits on the free list and comes back from the next Audio_VxalGenSources with its id
// and its old field values.
#include <cstdint>
#include <vector>

struct ALbuffer;
struct ALCcontext;
struct ALCdevice_struct;
struct SourceMixParams;
class AudioBus;

struct ALsource {
  // The buffers to play in order (not owned: the context's records); a static source has one.
  ALbuffer* queue_head = nullptr;
  ALbuffer* queue_tail = nullptr;
  void* buffer_queue = nullptr;  // the decoder-fed queue object, when one feeds the source
  // Buffers in the queue, and how many at its head are played through (released by
  // ReleaseProcessedBuffers, which hands them back to the feeding queue).
  int32_t buffers_queued = 0;
  int32_t buffers_processed = 0;
  // Played-through buffer ids are kept in the context's processed_buffers for the library.
  bool buffer_notifications = false;
  // Mixed only into an output whose mask shares a bit with it; a play sets it from the
  // context's default.
  uint32_t listener_mask = 1;
  // From 1; a record keeps its id through deletion and reuse.
  int32_t id = 0;
  int32_t state = 0x1011;  // AL_INITIAL
  // What a PENDING source becomes once it has data (PLAYING or PAUSED); 0 otherwise.
  int32_t pending_state = 0;
  // The next mix is the source's first since play: no gain ramp, it starts at its target.
  bool first_mix = false;
  // Neither panned nor pitched by Doppler: one gain (distance and cone still applied) to
  // every speaker.
  bool non_spatial = false;
  float previous_params[10] = {};  // nine channel gains and the pitch factor of the last mix
  // When the library tick that started it ran; the first mix starts that far into its block.
  int64_t start_time = 0;
  // Frames mixed in a block the source began inside; 0 means the whole block. The update pass
  // moves the source by this many frames.
  int32_t frames_mixed = 0;
  float pitch = 1.0f;
  // The gain the last block ended at, and the one the next block ramps to; a fade sets the
  // target to 0 and the update stops the source once the gain has reached it.
  float gain = 1.0f;
  float target_gain = 1.0f;
  float cone_outer_gain = 0.0f;
  float min_gain = 0.0f;
  float max_gain = 1.0f;
  float cone_inner_angle = 360.0f;
  float cone_outer_angle = 360.0f;
  float reference_distance = 1.0f;
  float max_distance = 3.402823466e38f;
  float rolloff_factor = 1.0f;
  float position[3] = {0, 0, 0};
  float velocity[3] = {0, 0, 0};
  float direction[3] = {0, 0, 0};
  bool source_relative = false;
  bool looping = false;
  int32_t distance_model = 0xD002;  // AL_INVERSE_DISTANCE_CLAMPED
  uint32_t sample_offset = 0;
  uint32_t offset_fraction = 0;
  float doppler_factor = 1.0f;
  // The buffer being played; null when stopped or before data arrives (then nothing is mixed).
  ALbuffer* current_buffer = nullptr;
  // AL_STATIC (one buffer), AL_STREAMING (a queue: the update moves on to the next buffer) or
  // AL_UNDETERMINED (back to it at every stop).
  int32_t source_type = 0x1030;  // AL_UNDETERMINED
  // The Doppler pitch factor of the last mix (1 without motion).
  float pitch_factor = 0.0f;
  // The bus mixed into (not owned); null until the first mix puts it on the main bus, and
  // again after a stop.
  AudioBus* bus = nullptr;
  // A sync group: members point to their master, the master lists its members; neither owns.
  // A stop unlinks the source from both sides.
  ALsource* sync_master = nullptr;
  std::vector<ALsource*> sync_members;

  // Links of the context's lists.
  ALsource* list_next = nullptr;
  ALsource* list_previous = nullptr;
  ALsource* playing_next = nullptr;
  ALsource* playing_previous = nullptr;
  bool in_playing = false;

  void BufferNewData();
  void ReleaseProcessedBuffers();
  void DropBufferQueue();
  float GetSecOffset() const;
  void TryStartGroup();
  // The block's per-channel gains and pitch factor for the given gain; pan spreads the source
  // over the speakers by direction.
  void CalcMixParams(const ALCcontext& context, const ALCdevice_struct& output, float gain,
                     SourceMixParams* out, bool pan) const;
};

namespace bw {
void Audio_VxalGenSources(int count, int32_t* ids);
void Audio_VxalDeleteSources(int count, const int32_t* ids);
void Audio_VxalSourcef(int32_t id, int code, float value);
void Audio_VxalSourcei(int32_t id, int code, int value);
void Audio_VxalSource3f(int32_t id, int code, float x, float y, float z);
void Audio_VxalSourced(int32_t id, int code, double value);
void Audio_VxalSourcePointer(int32_t id, int code, void* pointer);
void Audio_VxalGetSourcef(int32_t id, int code, float* value);
void Audio_VxalGetSourcei(int32_t id, int code, int* value);
void Audio_VxalSourceSetListenerMask(int32_t id, uint32_t mask);
void Audio_VxalSourcePlay(int32_t id);
void Audio_VxalSourcePlayv(int count, const int32_t* ids);
void Audio_VxalSourcePause(int32_t id);
void Audio_VxalSourcePausev(int count, const int32_t* ids);
void Audio_VxalSourceFade(int32_t id, bool* stopped_now);
void Audio_VxalSourceFadev(int count, const int32_t* ids, uint8_t* stopped_now);
void Audio_VxalSourceStop(int32_t id);
void Audio_VxalSourceStopv(int count, const int32_t* ids);
void Audio_VxalSourceQueueBuffers(int32_t id, int count, const int32_t* buffer_ids);

// The source with the id in the current context, or null. The caller holds the context mutex.
ALsource* Audio_ALFindSource(ALCcontext* context, int32_t id);
// Appends a buffer at the tail of a source's queue (no check that it is queued elsewhere).
void Audio_ALQueueBuffer(ALsource* source, ALbuffer* buffer);
// Stops a source at once; the caller holds the context mutex.
void Audio_ALStopSource(ALCcontext* context, ALsource* source);
}  // namespace bw
