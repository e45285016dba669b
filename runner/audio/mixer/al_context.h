#pragma once
// The audio context: the listener, every source and buffer record, the bookkeeping the mixer and
// the source calls share, and the output device it renders to. One context is current at a time.
//
// Invariants: the context owns every source and buffer record on its lists (a buffer's sample
// data only when the buffer says so). The lists and records are read and written only under
// mutex: the main thread's AL calls take it for one call, the mixing thread for each of its
// two passes over a block. Distances are in the game's units, velocities in units a
// second, the speed of sound in the same units (343.3: metres a second).
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

struct ALbuffer;
struct ALsource;
struct ALCdevice_struct;

struct ALCcontext {
  int64_t reserved = 0;
  int32_t last_error = 0;
  int32_t distance_model = 0;
  float listener_position[3] = {0, 0, 0};
  float listener_velocity[3] = {0, 0, 0};
  float listener_up[3] = {0, 1, 0};
  float listener_at[3] = {0, 0, -1};
  float listener_gain = 1.0f;
  float doppler_factor = 1.0f;
  float doppler_velocity = 1.0f;
  float listener_reserved = 1.0f;
  float speed_of_sound = 343.3f;
  // The listener mask a source takes when it is played.
  int32_t default_listener_mask = 1;
  // A recursive lock made by the host's services; never null while the context lives.
  void* mutex = nullptr;

  // All sources, oldest first (intrusive links in the records), and their count.
  ALsource* first_source = nullptr;
  ALsource* last_source = nullptr;
  int32_t source_count = 0;
  int32_t next_source_id = 1;
  // Deleted source records kept for reuse, last in first out (linked through list_next), each
  // with its id and fields as it was deleted.
  ALsource* free_sources = nullptr;
  // The sources the mixer mixes (intrusive links in the records, so joining never allocates).
  ALsource* first_playing = nullptr;
  int32_t playing_count = 0;
  // Ids of stopped sources, drained after each mixed block. Capacity is kept ahead of the source
  // count so that the mixing thread's appends never allocate.
  std::vector<int32_t> stopped_ids;
  // Buffers a source with notifications has finished with, by source id.
  std::unordered_map<int32_t, std::deque<int32_t>> processed_buffers;
  // All buffer records (intrusive links), and the id the next one gets: ids start at 1 and are
  // never reused, so 0 always means "no buffer".
  ALbuffer* first_buffer = nullptr;
  ALbuffer* last_buffer = nullptr;
  int32_t next_buffer_id = 1;
  // The output rendered to; not owned (the library opens and closes it).
  ALCdevice_struct* device = nullptr;

  void SetDevice(ALCdevice_struct* d);
};

namespace bw {
ALCcontext* Audio_VxalcCreateContext(ALCdevice_struct* device, const int* attributes);
void Audio_VxalcDestroyContext(ALCcontext* context);
bool Audio_VxalcMakeContextCurrent(ALCcontext* context);
ALCcontext* Audio_VxalcGetCurrentContext();
ALCdevice_struct* Audio_VxalcGetContextsDevice(ALCcontext* context);
void Audio_VxalcSetListenerMask(int32_t mask);

// Error state: the context's field and the process-wide last error.
int Audio_VxalGetError();
const char* Audio_VxalGetErrorName(int code);
// Logs a pending device error after an action; returns its code.
int VxAL_CheckError(const char* action, const char* file, const char* function, int line);

// Records an error in the current context (when any) and the process-wide last error.
void Audio_ALSetError(int code);
// Time of the library's last tick (performance clock, nanoseconds); a play stamps sources with it.
int64_t Audio_LastTickNs();
void Audio_SetLastTickNs(int64_t ns);
// Playing-set membership (intrusive; never allocates).
void Audio_ContextAddPlaying(ALCcontext* context, ALsource* source);
void Audio_ContextRemovePlaying(ALCcontext* context, ALsource* source);
}  // namespace bw
