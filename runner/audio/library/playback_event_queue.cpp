// Playback-ended records (playback_event_queue.h). SourcesStopped runs on the mixing thread;
// everything else on the main thread; the lock covers what they share.

#include "runner/audio/library/playback_event_queue.h"

#include "runner/audio/library/voice_sources.h"
#include <algorithm>

#include "runner/audio/mixer/vxal_hooks.h"

namespace bw {
namespace playback_event_queue {
PlaybackEventQueue* g_queue = nullptr;

// The source of a voice slot, or 0 when the library has no source table (or no such slot).
int32_t SourceOf(int voice_index) {
  int count = 0;
  const int32_t* names = Audio_SourceNames(&count);
  if (!names || voice_index < 0 || voice_index >= count) return 0;
  return names[voice_index];
}
}  // namespace playback_event_queue
}  // namespace bw

using bw::playback_event_queue::SourceOf;

PlaybackEventQueue* bw::Audio_PlaybackEventQueueGet() { return bw::playback_event_queue::g_queue; }
void bw::Audio_PlaybackEventQueueSet(PlaybackEventQueue* q) { bw::playback_event_queue::g_queue = q; }

PlaybackEventQueue::PlaybackEventQueue() : mutex_(bw::Audio_Hooks().mutex.create()) {
  due_.reserve(1024);
}

PlaybackEventQueue::~PlaybackEventQueue() { bw::Audio_Hooks().mutex.destroy(mutex_); }

int PlaybackEventQueue::DueCount(int32_t id) const {
  return static_cast<int>(std::count(due_.begin(), due_.end(), id));
}

// Called at each play (main thread). The due list's room is grown here, to twice the records
// kept, so the mixing thread's SourcesStopped never has to.
void PlaybackEventQueue::Register(int voice_index, int32_t instance, int32_t asset) {
  const int32_t source = SourceOf(voice_index);
  if (source == 0) return;
  bw::AudioLock lock(mutex_);
  records_[source].push_back({instance, asset, false});
  // Keep room so the mixing thread's appends stay within the reservation.
  size_t total = 0;
  for (auto& [id, list] : records_) total += list.size();
  if (due_.capacity() < total + 16) due_.reserve(total * 2 + 16);
}

// A stop call marks the source's newest record stopped and due at once; the mixer's own stop of
// the same source later finds as many entries due as records and adds none, so the instance is
// reported once.
void PlaybackEventQueue::MarkStopped(int voice_index) {
  const int32_t source = SourceOf(voice_index);
  if (source == 0) return;
  bw::AudioLock lock(mutex_);
  auto it = records_.find(source);
  if (it == records_.end() || it->second.empty()) return;
  if (DueCount(source) < static_cast<int>(it->second.size())) {
    it->second.back().was_stopped = true;
    due_.push_back(source);
  }
}

void PlaybackEventQueue::SourcesStopped(std::vector<int32_t>& ids) {
  if (ids.empty()) return;
  {
    bw::AudioLock lock(mutex_);
    for (int32_t id : ids) {
      auto it = records_.find(id);
      if (it != records_.end() && DueCount(id) < static_cast<int>(it->second.size()))
        due_.push_back(id);
    }
  }
  ids.clear();
}

// The library's tick: each due entry ends its source's oldest record, oldest first.
void PlaybackEventQueue::Drain() {
  bw::AudioLock lock(mutex_);
  for (int32_t id : due_) {
    auto it = records_.find(id);
    if (it == records_.end() || it->second.empty()) continue;
    events_.push_back(it->second.front());
    it->second.pop_front();
  }
  due_.clear();
}

// Every record still waiting ends as stopped (the voices are going away with the voice count).
void PlaybackEventQueue::FlushAll() {
  bw::AudioLock lock(mutex_);
  for (auto& [id, list] : records_)
    for (PlaybackEvent e : list) {
      e.was_stopped = true;
      events_.push_back(e);
    }
  records_.clear();
  due_.clear();
}
