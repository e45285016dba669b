// The audio group table (audio_group_table.h). Only LoadThread runs off the main thread.

#include "runner/audio/library/audio_group_table.h"

#include <algorithm>

#include "runner/audio/library/audio_sound.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/vxal_hooks.h"

const char* const AudioGroupStateNames[4] = {"Unloaded", "Loading...", "Loaded", "Unloading..."};

namespace bw::audio_group_table {
void LogState(int32_t id, int32_t state) {
  bw::Audio_Hooks().logger(5, "Audio group %d -> %s\n", id, AudioGroupStateNames[state & 3]);
}

// Runs on the group's own thread and reports only through the group's atomics (progress, done):
// the main thread's Update turns done into the loaded state, so the state changes on one thread.
// It reads neither the group table nor the sound tables, which the main thread grows meanwhile
// (a new group can rehash the table under a lookup): only the list of sounds the load was given.
void LoadThread(void* arg) {
  auto* group = static_cast<AudioGroup*>(arg);
  for (AudioSound* s : group->loading) s->Prepare();
  group->progress.store(100);
  group->done.store(true);
}
}  // namespace bw::audio_group_table

using bw::audio_group_table::LogState;

void bw::AudioGroup_LoadSounds(int32_t group_id) {
  if (!bw::Audio_Groups().Find(group_id)) return;
  for (auto& s : bw::Audio_Sounds().assets)
    if (s && s->group_id == group_id) s->Prepare();
}

AudioGroup::AudioGroup(int32_t group_id, const char* group_name)
    : id(group_id), name(group_name ? group_name : "") {
  gain_.Init(1.0f);
}

AudioGroup::~AudioGroup() {
  JoinThread();
  if (data) ReleaseData();
  bw::ActiveGainRamps::Remove(&gain_);
}

void AudioGroup::JoinThread() {
  if (thread) bw::Audio_Hooks().thread.stop(thread);
  thread = nullptr;
}

void AudioGroup::ReleaseData() {
  for (AudioSound* s : sounds) s->FreeALBuffer();
  bw::Audio_Groups().freed_data.push_back(data);
  data = nullptr;
}

void AudioGroup::AddSound(AudioSound* sound) {
  if (!sound) return;
  if (state == 1 || state == 2) sound->Prepare();
  sounds.push_back(sound);
}

void AudioGroup::SetGain(float gain, float ms) {
  gain_.Start(std::max(gain, 0.0f), std::max(ms, 0.0f));
}

void AudioGroup::SetState(int32_t new_state) {
  if (new_state == state) return;
  state = new_state;
  LogState(id, state);
  if (state == 2) {
    JoinThread();
    bw::Audio_Groups().loaded_ids.push_back(id);
  }
}

AudioGroupTable::~AudioGroupTable() {
  if (ALCdevice_struct* device = bw::Audio_VxalcGetContextsDevice(bw::Audio_VxalcGetCurrentContext())) device->StopMixing();
  JoinLoads();
}

// Every loading thread ends before any group goes: one still preparing its sounds when the
// library shuts down (a game that quits during its first frames) would otherwise outlive them.
void AudioGroupTable::JoinLoads() {
  for (auto& [id, g] : groups_) g->JoinThread();
}

AudioGroupTable& bw::Audio_Groups() {
  static AudioGroupTable table;
  return table;
}

AudioGroup* AudioGroupTable::Create(const char* name) {
  auto group = std::make_unique<AudioGroup>(next_id_, name);
  auto [it, inserted] = groups_.emplace(next_id_, nullptr);
  if (!inserted) return nullptr;
  it->second = std::move(group);
  ++next_id_;
  return it->second.get();
}

AudioGroup* AudioGroupTable::Find(int32_t id) {
  auto it = groups_.find(id);
  return it == groups_.end() ? nullptr : it->second.get();
}

std::string AudioGroupTable::GetName(int32_t id) {
  AudioGroup* g = Find(id);
  return g ? g->name : std::string();
}

double AudioGroupTable::GetProgress(int32_t id) {
  if (id == 0) return 100;
  AudioGroup* g = Find(id);
  if (!g) return 0;
  if (g->state == 2) return 100;
  if (g->state == 1) return g->progress.load();
  return 0;
}

bool AudioGroupTable::IsLoaded(int32_t id) {
  if (id == 0) return true;
  AudioGroup* g = Find(id);
  return g && g->state == 2;
}

AudioGroupTable::LoadResult AudioGroupTable::Load(int32_t id, const void* data) {
  AudioGroup* g = Find(id);
  if (!g || g->sounds.empty() || g->state != 0) return LoadResult::kRefused;
  g->state = 1;
  LogState(id, 1);
  g->data = data;
  g->counter = 0;
  g->progress.store(0);
  g->thread_started = false;
  g->done.store(false);
  g->JoinThread();
  g->loading = g->sounds;  // a sound added from now on is prepared as it is added
  g->thread = bw::Audio_Hooks().thread.start(bw::audio_group_table::LoadThread, g);
  g->thread_started = g->thread != nullptr;
  if (!g->thread_started) {
    // Nothing will ever set done: the group goes back to unloaded, and its data stays the
    // caller's, so the load can be tried again.
    bw::Audio_Hooks().logger(2, "Error: Could not start the loading thread of audio group %d\n", id);
    g->data = nullptr;
    g->state = 0;
    LogState(id, 0);
    return LoadResult::kFailed;
  }
  return LoadResult::kStarted;
}

bool AudioGroupTable::Unload(int32_t id) {
  AudioGroup* g = id == 0 ? nullptr : Find(id);
  if (!g || g->state != 2) return false;
  g->state = 3;
  LogState(id, 3);
  return true;
}

void AudioGroupTable::Update() {
  for (auto& [id, g] : groups_) {
    g->Gain().Update();
    if (id == 0) continue;
    if (g->state == 1 && g->done.load()) g->SetState(2);
  }
}

std::vector<int32_t> AudioGroupTable::Unloading() const {
  std::vector<int32_t> ids;
  for (const auto& [id, g] : groups_)
    if (id != 0 && g->state == 3) ids.push_back(id);
  return ids;
}

void AudioGroupTable::FinishUnload(int32_t id) {
  AudioGroup* g = Find(id);
  if (!g || g->state != 3) return;
  g->ReleaseData();
  g->state = 0;
  LogState(id, 0);
}

int32_t AudioGroupTable::PopLoadedGroup() {
  if (loaded_ids.empty()) return -1;
  const int32_t id = loaded_ids.front();
  loaded_ids.pop_front();
  return id;
}

const void* AudioGroupTable::PopFreedData() {
  if (freed_data.empty()) return nullptr;
  const void* p = freed_data.front();
  freed_data.pop_front();
  return p;
}

void AudioGroupTable::Clear() {
  JoinLoads();
  groups_.clear();
  next_id_ = 0;  // the library is gone: a new one numbers its groups from 0 again
}
