// Sync groups (sync_group.h). Main thread only. A group's play takes every track's voice first
// (at top priority, so none is stolen), then starts all their sources in one call, so the
// mixer releases them in the same block once each has data.

#include "runner/audio/library/sync_group.h"

#include <cfloat>
#include <vector>

#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/playback_event_queue.h"
#include "runner/audio/library/voice_playback.h"
#include "runner/audio/library/voice_table.h"
#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw::sync_group {
constexpr const char* kSyncFile = "VxAL/src/SyncGroup";
std::vector<std::unique_ptr<SyncGroup>> g_sync_table;

void SyncError(const char* text) { bw::Audio_Hooks().logger(2, "%s", text); }
void SyncCheck(const char* step, int line) { VxAL_CheckError(step, kSyncFile, "Play", line); }
void SyncMarkStopped(AudioNoise* v) {
  if (PlaybackEventQueue* q = Audio_PlaybackEventQueueGet(); q && v) q->MarkStopped(v->source_index);
}
}  // namespace bw::sync_group

using namespace bw::sync_group;

SyncGroup::~SyncGroup() {
  if (state_ != 0) ForceStop();
}

void SyncGroup::AddAsset(int32_t sound_asset_index) {
  if (state_ == 1 || state_ == 2) {
    SyncError("SyncError: Cannot add assets to a sync group that isn't stopped\n");
    return;
  }
  tracks_.push_back({sound_asset_index, nullptr, -1});
  stop_flags_.push_back(0);
}

// Every track takes its voice before any is set up: a track that cannot be played ends the call
// with an error and gives back the voices taken so far, so a refused play holds no voice and
// leaves no source waiting on a group that never starts. The sources then start in one call with
// the first track's source as their sync master, so the mixer releases them in the same pass
// once each has data.
void SyncGroup::Play() {
  if (state_ == 3) ForceStop();
  if (state_ == 1 || state_ == 2) return SyncError("SyncError: Cannot play a sync group that isn't stopped\n");
  if (tracks_.empty()) return SyncError("SyncError: Cannot play a sync group that contains no tracks\n");
  std::vector<PlaybackConfiguration> configs(tracks_.size());
  std::vector<AudioNoise*> voices;
  const auto refuse = [&voices](const char* text) {
    for (AudioNoise* v : voices) bw::Audio_ReclaimVoice(v);
    SyncError(text);
  };
  for (size_t i = 0; i < tracks_.size(); ++i) {
    configs[i].ForAsset(tracks_[i].sound_asset_index, FLT_MAX, loop_);
    if (configs[i].IsInvalid())
      return refuse("SyncError: Failed to play sync group - playback configuration was invalid\n");
    AudioNoise* voice = bw::Audio_GetSoundSourceToPlay(tracks_[i].sound_asset_index, FLT_MAX);
    if (!voice)
      return refuse("SyncError: Failed to play sync group - could not acquire voice for channel\n");
    // Held (active, and as important as a track can be) so that the next track neither takes nor
    // steals it.
    voice->active = true;
    voice->priority = FLT_MAX;
    voices.push_back(voice);
  }
  for (size_t i = 0; i < tracks_.size(); ++i) {
    SyncGroupTrack& track = tracks_[i];
    AudioNoise* voice = voices[i];
    source_ids_.push_back(voice->source_id);
    bw::Audio_VxalSourcei(voice->source_id, AL_SYNC_MASTER, source_ids_.front());
    AudioSound* sound = configs[i].sound;
    voice->compressed = sound->streamed || sound->compressed;
    voice->Start(configs[i]);
    track.voice = voice;
    track.sound_instance_id = voice->sound_instance_id;
    if (voice->compressed) {
      // A track that would get no data would hold the whole group waiting: the play is refused
      // and the sources set up so far are stopped before any was started.
      if (!bw::Audio_StartVoiceDecoding(voice, sound)) {
        bw::Audio_VxalSourceStopv(static_cast<int>(source_ids_.size()), source_ids_.data());
        SyncCheck("Stopping sources", __LINE__);
        Reset();
        return refuse("SyncError: Failed to play sync group - could not start decoding a track\n");
      }
    } else {
      bw::Audio_VxalBufferSetName(sound->device_buffer, sound->name.c_str());
      SyncCheck("Setting source buffer name", __LINE__);
    }
  }
  // Registered only once every track is set up, so a refused play leaves no instance to report.
  if (PlaybackEventQueue* q = bw::Audio_PlaybackEventQueueGet())
    for (const SyncGroupTrack& track : tracks_)
      q->Register(track.voice->source_index, track.sound_instance_id, track.sound_asset_index);
  bw::Audio_VxalSourcePlayv(static_cast<int>(source_ids_.size()), source_ids_.data());
  SyncCheck("Playing sources", __LINE__);
  state_ = 1;
}

void SyncGroup::Pause() {
  if (state_ != 1) return SyncError("SyncError: Cannot pause a sync group that isn't playing\n");
  bw::Audio_VxalSourcePausev(static_cast<int>(source_ids_.size()), source_ids_.data());
  bw::VxAL_CheckError("Pausing sources", kSyncFile, "Pause", __LINE__);
  state_ = 2;
}

void SyncGroup::Resume() {
  if (state_ != 2) return SyncError("SyncError: Cannot resume a sync group that isn't paused\n");
  bw::Audio_VxalSourcePlayv(static_cast<int>(source_ids_.size()), source_ids_.data());
  bw::VxAL_CheckError("Playing sources", kSyncFile, "Resume", __LINE__);
  state_ = 1;
}

// A fading stop: tracks whose fade ended at once are reclaimed now; otherwise the group waits in
// state 3 until Update sees every track's voice gone.
void SyncGroup::Stop() {
  if (state_ != 1 && state_ != 2) return SyncError("SyncError: Cannot stop a sync group that isn't playing\n");
  for (SyncGroupTrack& t : tracks_) SyncMarkStopped(t.voice);
  stop_flags_.assign(tracks_.size(), 0);
  bw::Audio_VxalSourceFadev(static_cast<int>(source_ids_.size()), source_ids_.data(), stop_flags_.data());
  bw::VxAL_CheckError("Fading sources", kSyncFile, "Stop", __LINE__);
  bool all = true;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    if (stop_flags_[i] == 1) {
      bw::Audio_ReclaimVoice(tracks_[i].voice);
    } else {
      all = false;
    }
  }
  if (all) {
    Reset();
  } else {
    state_ = 3;
  }
}

void SyncGroup::ForceStop() {
  if (state_ == 0) return SyncError("SyncError: Cannot force stop a sync group that is already stopped\n");
  if (state_ == 1 || state_ == 2)
    for (SyncGroupTrack& t : tracks_) SyncMarkStopped(t.voice);
  bw::Audio_VxalSourceStopv(static_cast<int>(source_ids_.size()), source_ids_.data());
  bw::VxAL_CheckError("Stopping sources", kSyncFile, "ForceStop", __LINE__);
  for (SyncGroupTrack& t : tracks_) bw::Audio_ReclaimVoice(t.voice);
  Reset();
}

float SyncGroup::GetPlaybackPosition() const {
  if ((state_ != 1 && state_ != 2) || source_ids_.empty()) return 0;
  float seconds = 0;
  bw::Audio_VxalGetSourcef(source_ids_.front(), AL_SEC_OFFSET, &seconds);
  bw::VxAL_CheckError("Getting source offset", kSyncFile, "GetPlaybackPosition", __LINE__);
  return seconds;
}

// A voice reused for another instance no longer belongs to the group: the instance id tells.
void SyncGroup::Update() {
  if (state_ == 0) return;
  for (const SyncGroupTrack& t : tracks_)
    if (t.voice && t.voice->active && t.voice->sound_instance_id == t.sound_instance_id) return;
  Reset();
}

void SyncGroup::Reset() {
  for (SyncGroupTrack& t : tracks_) {
    t.voice = nullptr;
    t.sound_instance_id = -1;
  }
  stop_flags_.assign(tracks_.size(), 0);
  source_ids_.clear();
  state_ = 0;
}

int32_t bw::SyncGroup_Create(bool loop) {
  for (size_t i = 0; i < g_sync_table.size(); ++i)
    if (!g_sync_table[i]) {
      g_sync_table[i] = std::make_unique<SyncGroup>(loop);
      return static_cast<int32_t>(i);
    }
  g_sync_table.push_back(std::make_unique<SyncGroup>(loop));
  return static_cast<int32_t>(g_sync_table.size() - 1);
}

bool bw::SyncGroup_Free(int32_t index) {
  if (!SyncGroup_Get(index)) return false;
  g_sync_table[static_cast<size_t>(index)].reset();
  return true;
}

SyncGroup* bw::SyncGroup_Get(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= g_sync_table.size()) return nullptr;
  return g_sync_table[static_cast<size_t>(index)].get();
}

std::vector<std::unique_ptr<SyncGroup>>& bw::SyncGroup_Table() { return g_sync_table; }

void bw::SyncGroup_UpdateAll() {
  for (auto& g : g_sync_table)
    if (g) g->Update();
}

void bw::Audio_SyncGroupClear() { g_sync_table.clear(); }
