#pragma once
// Audio groups: sounds loaded and unloaded as a whole, each group preparing its sounds on a
// loading thread of its own, reporting state and progress, carrying a gain for its voices, and
// handing its data block back for freeing once unloaded and silent. Group 0 is the default group
// and counts as loaded at all times.
//
// Threads: the table and every group's state change on the main thread (the built-ins and the
// library's tick); a group's loading thread touches only its sounds (preparing them) and its
// atomics (progress, done), which the tick's Update turns into the loaded state.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runner/audio/mixer/gain_ramp.h"

struct AudioSound;

extern const char* const AudioGroupStateNames[4];

class AudioGroup {
 public:
  AudioGroup(int32_t id, const char* name);
  ~AudioGroup();
  AudioGroup(const AudioGroup&) = delete;
  AudioGroup& operator=(const AudioGroup&) = delete;

  void AddSound(AudioSound* sound);
  float GetGain() const { return gain_.Value(); }
  void SetGain(float gain, float ms);
  void SetState(int32_t state);

  // 0 unloaded, 1 loading, 2 loaded, 3 unloading (AudioGroupStateNames).
  int32_t state = 0;
  int32_t id;
  // Reset at each load; nothing reads it.
  int32_t counter = 0;
  // Percent, written by the loading thread.
  std::atomic<int32_t> progress{0};
  bool thread_started = false;
  // Set by the loading thread as its last act.
  std::atomic<bool> done{false};
  // The group's image (its sounds' file images point into it); not owned: handed back through
  // freed_data for the engine to unmap or free once the group is unloaded.
  const void* data = nullptr;
  std::string name;
  // The loading thread (host thread handle), null when none runs.
  void* thread = nullptr;
  // The group's sounds (owned by the sound tables).
  std::vector<AudioSound*> sounds;
  // The sounds the loading thread prepares: those of the group when its load started.
  std::vector<AudioSound*> loading;

  GainRamp& Gain() { return gain_; }
  void JoinThread();
  // Frees the sounds' device buffers and queues the data block for the engine to free.
  void ReleaseData();

 private:
  GainRamp gain_;
};

class AudioGroupTable {
 public:
  AudioGroupTable() = default;
  // The table lives until the process ends. A way out that skips the audio shutdown (the display
  // server gone, which ends the process from inside the windowing library) leaves the device's
  // thread mixing the groups' sounds: the current device stops mixing before they are freed.
  ~AudioGroupTable();
  AudioGroupTable(const AudioGroupTable&) = delete;
  AudioGroupTable& operator=(const AudioGroupTable&) = delete;
  // The new group, or null when its id is taken.
  AudioGroup* Create(const char* name);
  AudioGroup* Find(int32_t id);
  std::string GetName(int32_t id);
  double GetProgress(int32_t id);
  bool IsLoaded(int32_t id);
  // Refused for an unknown or empty group or one not unloaded; failed when its loading thread
  // cannot start (the group stays unloaded and the data the caller's).
  enum class LoadResult { kStarted, kRefused, kFailed };
  LoadResult Load(int32_t id, const void* data);
  // Marks a loaded group as unloading; its voices are the caller's to stop.
  bool Unload(int32_t id);
  // Moves every group's gain and marks the groups whose loading thread is done as loaded.
  void Update();
  // The groups being unloaded, and the step that frees one once no voice plays its sounds:
  // only the voices above know that, so the table waits for the caller to say.
  std::vector<int32_t> Unloading() const;
  void FinishUnload(int32_t id);
  int32_t PopLoadedGroup();
  const void* PopFreedData();
  size_t Count() const { return groups_.size(); }
  // Destroys every group (their data blocks join the freed queue), once their loads have ended.
  void Clear();

  // Images of unloaded groups, for the engine to release on the main thread.
  std::deque<const void*> freed_data;
  // Groups that finished loading since the engine last looked, oldest first (one event each).
  std::deque<int32_t> loaded_ids;

 private:
  void JoinLoads();
  std::unordered_map<int32_t, std::unique_ptr<AudioGroup>> groups_;
  int32_t next_id_ = 0;
};

namespace bw {
AudioGroupTable& Audio_Groups();

// Prepares every sound of the group (its loading thread, and group 0 at start-up).
void AudioGroup_LoadSounds(int32_t group_id);
}  // namespace bw
