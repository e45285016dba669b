// The engine audio interface's life cycle (see audio_interface.h). Everything here runs on the main
// thread: Audio_Init from the game's preparation, Audio_Tick once a frame from the main loop,
// Audio_SubTick from the safe point, Audio_Quit at the end. The library's notices become
// asynchronous events of fixed subtypes the scripts' async handlers know them by: 72 group loaded,
// 73 recorded data, 74 queue buffer played, 75 system status, 80 playback ended.
#include "runner/audio/engine/audio_interface.h"

#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "runner/audio/engine/audio_bus_struct.h"
#include "runner/audio/engine/audio_guard.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/engine/sound_chunks.h"
#include "runner/audio/library/playback_event_queue.h"
#include "runner/audio/library/vxal_core.h"
#include "runner/audio/library/vxal_groups.h"
#include "runner/audio/library/vxal_inputs.h"
#include "runner/audio/library/vxal_sounds.h"
#include "runner/ds/ds_services.h"
#include "runner/async/async_request.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/base/command_line.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
std::unordered_set<int32_t>& StreamedSounds() {
  static std::unordered_set<int32_t> set;
  return set;
}
}  // namespace
const char* Audio_AssetName(int32_t id) {
  int32_t exists = 0;
  const char* name = nullptr;
  if (VxAL_AudioExists(id, &exists) != VxAL_Ok || exists == 0) return nullptr;
  if (VxAL_AudioGetName(id, &name) != VxAL_Ok) return nullptr;
  return name;
}

bool Audio_StreamedSoundKnown(int32_t id) {
  return StreamedSounds().count(id) != 0;
}
void Audio_StreamedSoundAdd(int32_t id) { StreamedSounds().insert(id); }
void Audio_StreamedSoundRemove(int32_t id) { StreamedSounds().erase(id); }
}  // namespace bw

// The host services go in before the library starts, since VxAL_Init already allocates, locks
// and starts threads through them. The initialised mark is set whatever the library answered:
// the wrappers then reach the library, which answers each call with its own code.
void bw::Audio_Init() {
  if (bw::Audio_IsDisabled()) return;
  Audio_ReportError(VxAL_Init(), nullptr);
  bw::Audio_SetInitialised(true);
  AudioBus_CreateMainStruct();
}

namespace bw {
namespace {
void FreeReleasedGroupData();
}  // namespace
}  // namespace bw

void bw::Audio_Quit() {
  if (bw::Audio_Blocked("Audio_Quit")) return;
  Audio_ReportError(VxAL_Quit(), nullptr);
  bw::Audio_SetInitialised(false);
  // The groups still loaded hand their file images back as the library goes: they are the
  // engine's to free, and no later tick would take them. Load notices no tick took belong to
  // this run and must not become the next run's events.
  bw::FreeReleasedGroupData();
  int32_t group = -1;
  while (VxAL_GroupNextLoaded(&group) == VxAL_Ok) {
  }
}

void bw::Audio_SubTick() {
  if (bw::Audio_Blocked("Audio_SubTick")) return;
  Audio_ReportError(VxAL_SubTick(), nullptr);
}

void bw::Audio_PostSystemStatus() {
  const bool available = Audio_EngineIsAvailable();
  const int32_t map = bw::DsMap_CreateFromTriples(2, "event_type", 0.0, "audio_system_status", "status",
                                                  0.0, available ? "available" : "unavailable");
  bw::Async_PostEvent(map, 75);
}

namespace bw {
namespace {
void PostPlaybackEnded() {
  PlaybackEvent event;
  while (VxAL_GetNextPlaybackEvent(&event) == VxAL_Ok) {
    const int32_t map = DsMap_CreateFromTriples(
        3, "sound_id", double(event.sound_instance_id), nullptr, "asset_id",
        double(event.sound_asset_index), nullptr, "was_stopped", event.was_stopped ? 1.0 : 0.0,
        nullptr);
    Async_PostEvent(map, 80);
  }
}

void FreeReleasedGroupData() {
  const void* released = nullptr;
  while (VxAL_GroupNextReleasedData(&released) == VxAL_Ok) Audio_GroupImageRelease(released);
}

void PostGroupEvents() {
  AudioGroupFile_ProcessPending();
  int32_t group = -1;
  while (VxAL_GroupNextLoaded(&group) == VxAL_Ok) {
    Audio_GroupImageDropReadPages(group);
    const int32_t map = DsMap_CreateFromTriples(2, "type", 0.0, "audiogroup_load", "group_id",
                                                double(group), nullptr);
    Async_PostEvent(map, 72);
  }
  FreeReleasedGroupData();
}

// Each active input's waiting bytes go out as a new buffer the event owns (one allocation per
// input per frame with data).
void PostRecordings() {
  int32_t active = 0;
  if (VxAL_InputGetNumActive(&active) != VxAL_Ok || active <= 0) return;
  // By handle, not by count: a stopped input's handle leaves a gap below the live ones.
  std::vector<int32_t> handles(static_cast<size_t>(active));
  if (Audio_VxALInputGetActiveHandles(handles.data(), active, &active) != VxAL_Ok) return;
  handles.resize(static_cast<size_t>(active));
  for (const int32_t i : handles) {
    int32_t bytes = 0;
    if (VxAL_InputGetAvailable(i, &bytes) != VxAL_Ok || bytes <= 0) continue;
    const int32_t index = Buffer_Create(bytes, 3, 0);
    IBuffer* buffer = Buffer_Get(index);
    if (buffer == nullptr || VxAL_InputRead(i, buffer->m_pData, bytes) != VxAL_Ok) {
      Value_MainConsolePrintf("Error: Failed to fetch data for audio input handle %d\n", i);
      if (buffer != nullptr) Buffer_Free(index);
      return;
    }
    buffer->m_UsedSize = bytes < buffer->m_Size ? bytes : buffer->m_Size;
    const int32_t map =
        DsMap_CreateFromTriples(3, "buffer_id", double(index), nullptr, "channel_index", double(i),
                                nullptr, "data_len", double(bytes), nullptr);
    Async_PostEventWithBuffer(map, index, 73);
  }
}
}  // namespace
}  // namespace bw

// The order matters: the library's tick first (it drains the mixer's stopped sources into
// playback records), then the events it produced, then the structs the collector freed since
// the last tick, whose library objects may only go on the main thread.
void bw::Audio_Tick() {
  if (bw::Audio_Blocked("Audio_Tick")) return;
  Audio_ReportError(VxAL_Tick(), nullptr);
  bw::PostPlaybackEnded();
  Audio_GenerateQueueEvents();
  bw::PostGroupEvents();
  bw::PostRecordings();
  bw::Audio_StructsReleasePending();
}
