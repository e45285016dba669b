// The audio-group entry points (vxal_groups.h) and the groups' tick step. Main thread only; a
// group's loading thread reports only through the group's atomics (audio_group_table.h).

#include "runner/audio/library/vxal_groups.h"

#include "runner/audio/library/audio_group_table.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/voice_table.h"
#include "runner/audio/library/vxal_result.h"

namespace bw::vxal_groups {
int32_t GroupMissing() {
  return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
}
int32_t NoGroup() {
  return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio group\n");
}
}  // namespace bw::vxal_groups

namespace vg = bw::vxal_groups;

int32_t bw::VxAL_GroupCreate(const char* name, int32_t* out_id) {
  if (!out_id) return vg::GroupMissing();
  AudioGroup* g = bw::Audio_Groups().Create(name);
  if (!g) return VxAL_SetLastError(VxAL_Failed, "Failed to create audio group\n");
  for (auto& s : bw::Audio_Sounds().assets)
    if (s && s->group_id == g->id) g->AddSound(s.get());
  *out_id = g->id;
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupGetCount(int32_t* out_count) {
  if (!out_count) return vg::GroupMissing();
  *out_count = static_cast<int32_t>(bw::Audio_Groups().Count());
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupGetAssetIds(int32_t group, int32_t* out_ids) {
  if (!out_ids) return vg::GroupMissing();
  const auto& assets = bw::Audio_Sounds().assets;
  for (size_t i = 0; i < assets.size(); ++i)
    if (assets[i] && assets[i]->group_id == group) *out_ids++ = static_cast<int32_t>(i);
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupGetNumAssets(int32_t group, int32_t* out_count) {
  if (!out_count) return vg::GroupMissing();
  AudioGroup* g = bw::Audio_Groups().Find(group);
  if (!g) return vg::NoGroup();
  *out_count = static_cast<int32_t>(g->sounds.size());
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupGetGain(int32_t group, float* out_gain) {
  if (!out_gain) return vg::GroupMissing();
  AudioGroup* g = bw::Audio_Groups().Find(group);
  if (!g) return vg::NoGroup();
  *out_gain = g->GetGain();
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupSetGain(int32_t group, double gain, double ms) {
  AudioGroup* g = bw::Audio_Groups().Find(group);
  if (!g) return vg::NoGroup();
  g->SetGain(gain >= 0 ? static_cast<float>(gain) : 0.0f, ms > 0 ? static_cast<float>(ms) : 0.0f);
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupGetLoadProgress(int32_t group, double* out_percent) {
  if (!out_percent) return vg::GroupMissing();
  *out_percent = bw::Audio_Groups().GetProgress(group);
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupGetState(int32_t group, int32_t* out_state) {
  if (!out_state) return vg::GroupMissing();
  AudioGroup* g = bw::Audio_Groups().Find(group);
  if (!g) return vg::NoGroup();
  *out_state = g->state;
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupGetName(int32_t group, const char** out_name) {
  if (!out_name) return vg::GroupMissing();
  AudioGroup* g = bw::Audio_Groups().Find(group);
  *out_name = g ? g->name.c_str() : "";
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupLoad(int32_t group, const void* data) {
  switch (bw::Audio_Groups().Load(group, data)) {
    case AudioGroupTable::LoadResult::kStarted:
      return VxAL_Ok;
    case AudioGroupTable::LoadResult::kFailed:
      return VxAL_SetLastError(VxAL_Failed, "Failed to start loading audio group\n");
    case AudioGroupTable::LoadResult::kRefused:
      break;
  }
  return VxAL_SetLastError(VxAL_InvalidOperation, "Failed to load audio group\n");
}

int32_t bw::VxAL_GroupUnload(int32_t group) {
  if (!bw::Audio_Groups().Unload(group))
    return VxAL_SetLastError(VxAL_InvalidOperation, "Failed to unload audio group\n");
  AudioGroup_StopVoices(group);  // the group's data is freed once the last of them has ended
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupStopAll(int32_t group) {
  AudioGroup_StopVoices(group);
  return VxAL_Ok;
}

// Points the asset at its block in the group's image (not owned: the group's data block holds
// it); a buffer decoded from an earlier image is dropped, and the group's load prepares anew.
int32_t bw::VxAL_GroupSetAssetData(int32_t group, int32_t index, const uint8_t* image) {
  for (auto& s : bw::Audio_Sounds().assets)
    if (s && s->group_id == group && s->index_in_group == index) {
      s->FreeALBuffer();
      s->file_image = image;
      return VxAL_Ok;
    }
  return VxAL_SetLastError(
      VxAL_InvalidHandle,
      "An audio asset from the given audio group with the given index could not be found\n");
}

int32_t bw::VxAL_GroupNextLoaded(int32_t* out_group) {
  if (!out_group) return vg::GroupMissing();
  const int32_t id = bw::Audio_Groups().PopLoadedGroup();
  if (id < 0) return VxAL_NothingPending;
  *out_group = id;
  return VxAL_Ok;
}

int32_t bw::VxAL_GroupNextReleasedData(const void** out_data) {
  if (!out_data) return vg::GroupMissing();
  if (bw::Audio_Groups().freed_data.empty()) return VxAL_NothingPending;
  *out_data = bw::Audio_Groups().PopFreedData();
  return VxAL_Ok;
}

// An unloading group frees its data only once no voice plays one of its sounds: its voices
// were told to fade, and a fading voice still reads the image.
void bw::Audio_GroupsTick() {
  Audio_Groups().Update();
  for (int32_t id : Audio_Groups().Unloading())
    if (AudioGroup_IsIdle(id)) Audio_Groups().FinishUnload(id);
}
