#pragma once
// Sync groups: several sounds (tracks) started in the same mixing pass, paused and resumed
// together, reporting the first track's position. The tracks' sources follow the first one as
// their sync master, so the grouped start releases them together once every track has data.
#include <cstdint>
#include <memory>
#include <vector>

struct AudioNoise;

// The voice a track plays on (not owned: the voice table's) counts as the track's only while
// its sound_instance_id is still the one recorded here; -1 when the track is not playing.
struct SyncGroupTrack {
  int32_t sound_asset_index = 0;
  AudioNoise* voice = nullptr;
  int32_t sound_instance_id = -1;
};

class SyncGroup {
 public:
  explicit SyncGroup(bool loop) : loop_(loop) {}
  ~SyncGroup();
  SyncGroup(const SyncGroup&) = delete;
  SyncGroup& operator=(const SyncGroup&) = delete;

  void AddAsset(int32_t sound_asset_index);
  int GetTrackCount() const { return static_cast<int>(tracks_.size()); }
  int32_t GetState() const { return state_; }
  void Play();
  void Pause();
  void Resume();
  void Stop();
  void ForceStop();
  float GetPlaybackPosition() const;
  void Update();
  void Reset();

 private:
  // Tracks in the order added; the first is the master whose position the group reports.
  std::vector<SyncGroupTrack> tracks_;
  // The tracks' sources, master first, as one play, pause or stop call takes them.
  std::vector<int32_t> source_ids_;
  // Per track: whether a fade stopped it at once (1) instead of fading.
  std::vector<uint8_t> stop_flags_;
  int32_t state_ = 0;  // 0 stopped, 1 playing, 2 paused, 3 stopping
  bool loop_;
};

namespace bw {
int32_t SyncGroup_Create(bool loop);
bool SyncGroup_Free(int32_t index);
SyncGroup* SyncGroup_Get(int32_t index);
std::vector<std::unique_ptr<SyncGroup>>& SyncGroup_Table();
void SyncGroup_UpdateAll();
// Destroys every group (playing ones are stopped at once).
void Audio_SyncGroupClear();
}  // namespace bw
