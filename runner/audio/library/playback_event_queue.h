#pragma once
// Playback-ended notifications: each started sound instance is recorded under its source; when
// the source stops (at its end or by a stop call) the record becomes due, and the next tick
// moves it to the events the engine reads. Each instance is reported exactly once.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

struct PlaybackEvent {
  int32_t sound_instance_id = 0;
  int32_t sound_asset_index = 0;
  bool was_stopped = false;
};

class PlaybackEventQueue {
 public:
  PlaybackEventQueue();
  ~PlaybackEventQueue();
  PlaybackEventQueue(const PlaybackEventQueue&) = delete;
  PlaybackEventQueue& operator=(const PlaybackEventQueue&) = delete;

  void Register(int voice_index, int32_t sound_instance_id, int32_t sound_asset_index);
  void MarkStopped(int voice_index);
  // From the mixing thread, under the context lock; empties the list. Never allocates while
  // fewer ids are due than were reserved for.
  void SourcesStopped(std::vector<int32_t>& source_ids);
  void Drain();
  void FlushAll();
  std::deque<PlaybackEvent>& Events() { return events_; }

 private:
  int DueCount(int32_t source_id) const;
  // Guards records_ and due_, which the mixing thread (SourcesStopped) and the main thread share.
  void* mutex_;
  // By AL source id: the instances started on that source, oldest first; a source's front
  // record is the one its next stop ends.
  std::map<int32_t, std::deque<PlaybackEvent>> records_;
  // Source ids whose front record has ended, one entry per ended record (never more entries
  // for a source than it has records). Its capacity is kept ahead by Register, so the mixing
  // thread's appends do not allocate.
  std::vector<int32_t> due_;
  // Ended records for the engine to post; main thread only.
  std::deque<PlaybackEvent> events_;
};

namespace bw {
// The library's queue, null while the library is not initialised.
PlaybackEventQueue* Audio_PlaybackEventQueueGet();
void Audio_PlaybackEventQueueSet(PlaybackEventQueue* queue);
}  // namespace bw
